#pragma once
// The sign-in form of the login screen: the heading, the remembered account's greeting with "Use
// another account", e-mail and password, "remember this account", the banner of a forced sign-out
// and the banner of a failure with the offers that go with it, forgotten password, the submit
// button, Google and biometrics, and the way to registration. It shows the state it is given and
// tells what the user asks for; the screen decides.

#include "app/auth/login/remembered_account.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace corvel {

class AppPasswordField;
class AppTextField;
class BiometricSignInButton;
class BiometricUnlockButton;
class FormErrorBanner;
class GradientButton;
class InfoBar;
class OAuthButtons;
class ShakeX;
class SubmitHint;
class SupportContactCard;

// What the form shows.
struct LoginFormState {
  bool busy = false;
  std::optional<RememberedAccount> remembered;
  std::optional<QString> errorText;          // the last failure, as shown
  bool throttled = false;                    // the failure was the sign-in throttle
  bool showSupportCard = false;              // the account is locked
  bool showCreateAccount = false;            // the Google account is linked to no staff account
  std::optional<QString> signOutReasonCode;  // why the server signed the user out
  bool biometricUnlockAvailable = false;
  bool biometricSignInAvailable = false;
};

class LoginForm final : public QWidget {
  Q_OBJECT
 public:
  LoginForm(bool rememberChecked, QWidget* parent);

  QString email() const;     // trimmed
  QString password() const;  // as typed, never trimmed
  bool isFilled() const { return !email().isEmpty() && !password().isEmpty(); }
  void setEmailIfEmpty(const QString& email);
  void clearCredentials();

  void showState(const LoginFormState& state);
  // The wide layout's form: a smaller title, closer fields on the card's colour, no divider above
  // Google and no closing line.
  void setWide(bool wide);
  // Shakes the password field; `count` is the number of wrong passwords so far.
  void shakePassword(int count);

 Q_SIGNALS:
  void edited();
  void submitRequested();
  void useAnotherAccountRequested();
  void forgotPasswordRequested();
  void registerRequested();
  void rememberToggled(bool checked);
  void googleIdTokenReceived(QString idToken);
  void failed(std::exception_ptr failure);  // of Google or biometric sign-in
  void biometricKeyExpired();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  [[nodiscard]] QCoro::Task<> emitGoogleIdToken(QString idToken);

  bool busy_ = false;
  QLabel* title_;
  QLabel* subtitle_;
  QWidget* greetingRow_;
  QLabel* greeting_;
  QPushButton* useAnother_;
  AppTextField* email_;
  ShakeX* shake_;
  AppPasswordField* password_;
  QCheckBox* remember_;
  InfoBar* reasonBar_;
  SupportContactCard* reasonSupport_;
  InfoBar* throttledBar_;
  QPushButton* throttledReset_;
  FormErrorBanner* errorBar_;
  SupportContactCard* errorSupport_;
  QPushButton* notLinkedRegister_;
  QPushButton* forgot_;
  GradientButton* submit_;
  SubmitHint* hint_;
  OAuthButtons* oauth_;
  BiometricUnlockButton* biometricUnlock_;
  BiometricSignInButton* biometricSignIn_;
  QPushButton* goRegister_;
  QLabel* closingLine_;
};

}  // namespace corvel
