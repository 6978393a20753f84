#pragma once
// The body of the whole-account deletion once the account has loaded. With a platform identity:
// the stale banner when the last reload failed, the introduction, the account and workplace bars,
// what goes and what stays, then the confirmation by password or Google (or the notice that this
// version offers no method the server asks for). Without one: the notice to write to support and,
// with a store, the way to the deletion request. The form is updated in place, so the typed
// password survives every reload.

#include "app/features/account/platform_account.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>

namespace corvel {

class AppPasswordField;
class DeleteAccountNotice;
class InfoBar;
class OAuthButtons;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;
class StaleDataBanner;

class DeleteAccountForm final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 44;

  struct Actions {
    std::function<void()> reload;
    std::function<void(QString method, QString secret)> reauth;
    std::function<void(std::exception_ptr error)> googleError;
    std::function<void()> openDeletionRequest;
  };

  struct State {
    PlatformAccount account;
    bool busy = false;
    bool stale = false;
    QString errorText;
    bool hasStore = false;
    QString signInEmail;  // trimmed; empty when unknown
  };

  DeleteAccountForm(Actions actions, QWidget* parent);
  ~DeleteAccountForm() override;

  void setState(const State& state);
  const State& state() const { return state_; }
  // Busy or stale: every confirmation control is disabled.
  bool reauthLocked() const { return state_.busy || state_.stale; }
  QStringList offeredMethods() const { return methods_; }

  QString password() const;
  void clearPassword();
  AppPasswordField* passwordField() const { return password_; }
  PrimaryButton* submitButton() const { return submit_; }
  OAuthButtons* googleButtons() const { return google_; }
  // The ID token of the Google button: confirmed with it unless it names another account than the
  // sign-in e-mail, which is an error for the Google error action instead.
  void acceptGoogleIdToken(const QString& idToken);

 private:
  void buildIdentityPart();
  void buildNoIdentityPart();
  void updateControls();
  void submitPassword();

  Actions actions_;
  State state_;
  QStringList methods_;
  QWidget* identityPart_ = nullptr;
  QWidget* noIdentityPart_ = nullptr;
  StaleDataBanner* stale_ = nullptr;
  InfoBar* accountBar_ = nullptr;
  InfoBar* unknownAccountBar_ = nullptr;
  InfoBar* workplaceBar_ = nullptr;
  InfoBar* errorBar_ = nullptr;
  DeleteAccountNotice* noMethod_ = nullptr;
  QWidget* passwordPart_ = nullptr;
  AppPasswordField* password_ = nullptr;
  PrimaryButton* submit_ = nullptr;
  QWidget* googlePart_ = nullptr;
  OAuthButtons* google_ = nullptr;
  DeleteAccountNotice* noIdentity_ = nullptr;
  SecondaryButton* goToRequest_ = nullptr;
};

}  // namespace corvel
