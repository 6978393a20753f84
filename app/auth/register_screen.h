#pragma once
// The registration screen at "/register": name, e-mail, phone, password twice and the two
// consents make a worker account, after the e-mail is proved with a code when the service asks
// for it; or a start with Google (Apple where the platform has it), which signs in to an existing
// account or finishes a new one in a dialog. A new account has no store yet: it goes to
// "/no-store". The layouts are the login screen's (narrow below a 720 px window).

#include "app/auth/login/auth_screen.h"
#include "app/auth/oauth_provider.h"
#include "app/ui/open_external_link.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvel {

class AppPasswordField;
class AppTextField;
class AppleSignInButton;
class ConsentChecks;
class FormErrorBanner;
class GradientButton;
class LoginLayout;
class OAuthButtons;
class SubmitHint;
class TextLinkButton;

class RegisterScreen final : public AuthScreen {
  Q_OBJECT
 public:
  // `openLink` opens the terms and privacy pages.
  RegisterScreen(LinkOpener openLink, QWidget* parent);
  ~RegisterScreen() override;

  const LinkOpener& linkOpener() const { return openLink_; }
  bool isBusy() const { return busy_; }
  std::optional<QString> errorText() const { return errorText_; }
  bool consentError() const { return consentError_; }
  // Every required field filled and both boxes ticked.
  bool isComplete() const;

  [[nodiscard]] QCoro::Task<> submitRegistration();
  // Ignored while busy.
  [[nodiscard]] QCoro::Task<> startOAuthSignUp(OAuthProvider provider, QString idToken, QString name = {});

 protected:
  void changeEvent(QEvent* event) override;
  void setWideLayout(bool wide) override;

 private:
  QWidget* buildForm(QWidget* parent);
  void setError(std::optional<QString> text);
  void fail(const std::exception_ptr& failure);
  void onConsentChanged(bool terms, bool privacy);
  void setBusy(bool busy);
  void go(const QString& location);
  void retranslate();
  void updateView();

  LinkOpener openLink_;
  bool busy_ = false;
  std::optional<QString> errorText_;
  bool termsAccepted_ = false;
  bool privacyAccepted_ = false;
  bool consentError_ = false;

  LoginLayout* layout_ = nullptr;
  QVBoxLayout* formColumn_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  AppTextField* name_ = nullptr;
  AppTextField* email_ = nullptr;
  AppTextField* phone_ = nullptr;
  AppPasswordField* password_ = nullptr;
  AppPasswordField* confirm_ = nullptr;
  ConsentChecks* consents_ = nullptr;
  FormErrorBanner* errorBar_ = nullptr;
  GradientButton* submit_ = nullptr;
  SubmitHint* hint_ = nullptr;
  OAuthButtons* oauth_ = nullptr;
  AppleSignInButton* apple_ = nullptr;
  TextLinkButton* goLogin_ = nullptr;
};

}  // namespace corvel
