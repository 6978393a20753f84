#pragma once
// The end of a sign-up with Google or Apple whose account does not exist yet: the name to
// confirm, the phone number every account needs, with Apple's hidden address optionally an
// e-mail of the person's own, and the two consents. It creates the account with the start's
// one-time ticket but does not sign in: it closes with an OAuthSignUpOutcome and the caller
// establishes the session. A tap outside does not close it.

#include "app/auth/oauth_provider.h"
#include "app/auth/register/registration_models.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/open_external_link.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class AppTextField;
class AuthApi;
class ConsentCheckbox;
class ConsentChecks;
class FormErrorBanner;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;
class SubmitHint;
class WarningNote;

using ErrorMessageFor = std::function<QString(const std::exception_ptr& failure, const AppLocalizations& l10n)>;

struct FinishOAuthSignUpArguments {
  OAuthProvider provider = OAuthProvider::google;
  OAuthStartResult startResult;
  QString initialName;
  bool termsAccepted = false;
  bool privacyAccepted = false;
  LinkOpener openLink;              // for the consent links
  ErrorMessageFor errorMessageFor;  // the text of a failure that keeps the dialog open
};

class FinishOAuthSignUpScreen final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 460;

  FinishOAuthSignUpScreen(ModalRoute* route, FinishOAuthSignUpArguments arguments, std::shared_ptr<AuthApi> api);

  bool isBusyNow() const { return busy_; }
  // What the submit still lacks; none when it may run.
  std::optional<QString> hint() const;

  [[nodiscard]] QCoro::Task<> submit();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void setError(std::optional<QString> text);
  void onConsentChanged(bool terms, bool privacy);
  void setBusyState(bool busy);
  void retranslate();
  void updateView();

  ModalRoute* route_;
  FinishOAuthSignUpArguments arguments_;
  std::shared_ptr<AuthApi> api_;
  bool termsAccepted_;
  bool privacyAccepted_;
  bool hiddenAddressAcknowledged_ = false;
  bool hiddenAddressError_ = false;
  bool consentError_ = false;
  bool busy_ = false;
  std::optional<QString> errorText_;

  PlainLabel* intro_;
  PlainLabel* providerEmail_;
  WarningNote* privateWarning_ = nullptr;
  AppTextField* name_;
  AppTextField* phone_;
  AppTextField* ownEmail_ = nullptr;
  ConsentCheckbox* hiddenAck_ = nullptr;
  PlainLabel* note_;
  ConsentChecks* consents_;
  FormErrorBanner* errorBar_;
  SecondaryButton* cancel_;
  PrimaryButton* submit_;
  SubmitHint* hint_;
};

// Opens the dialog over `context`; the outcome, or none when it closes without one (cancelled).
[[nodiscard]] QCoro::Task<std::optional<OAuthSignUpOutcome>> showFinishOAuthSignUp(
    QWidget* context, OAuthProvider provider, OAuthStartResult startResult, QString initialName, bool termsAccepted,
    bool privacyAccepted, LinkOpener openLink);

}  // namespace corvel
