#pragma once
// The sign-in screen at "/login": e-mail and password, the account remembered on this device (with
// "Use another account"), why the server signed the user out, what the last failure was (with the
// offers that go with it: reset password, create account, support), forgotten password and
// registration. A successful sign-in remembers the account (when ticked) and goes to "/home".
//
// Narrow windows (below 720 px) scroll the whole screen on the brand gradient with the form on a
// white sheet; wide ones show a compact header and the form on a light card, centred. The layout
// follows the window's width, not the screen's own.

#include "app/auth/login/remembered_account.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace corvel {

class AppPasswordField;
class AppTextField;
class AuthBrandHeader;
class BiometricSignInButton;
class BiometricUnlockButton;
class FormErrorBanner;
class GradientButton;
class InfoBar;
class OAuthButtons;
class ShakeX;
class SubmitHint;
class SupportContactCard;

class LoginScreen : public QWidget {
  Q_OBJECT
 public:
  // Below this window width the narrow layout is used.
  static constexpr double wideBreakpoint = 720;

  // The container must outlive the screen; `parent` stands inside the app's localization scope.
  LoginScreen(platform::ProviderContainer& container, QWidget* parent);
  ~LoginScreen() override;

  bool isWideLayout() const { return wide_; }
  bool isBuilt() const { return form_ != nullptr; }
  bool isBusy() const { return busy_; }
  std::optional<QString> errorText() const { return errorText_; }
  int wrongPasswordCount() const { return wrongPasswordCount_; }
  std::optional<RememberedAccount> remembered() const { return remembered_; }

  // What the buttons and the Enter key run; each returns at once while busy.
  QCoro::Task<> submitPasswordSignIn();
  QCoro::Task<> handleGoogleIdToken(QString idToken);
  QCoro::Task<> useAnotherAccount();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Panel;

  // The two ways in: a password (with the e-mail), or a Google ID token.
  struct SignInRequest {
    QString email;
    QString password;
    QString googleIdToken;
  };

  void build();
  QCoro::Task<> signIn(SignInRequest request);
  void buildForm(QVBoxLayout* form);
  void loadRememberedAccount();
  void setLoginError(std::optional<QString> text);
  void applyLoginFailure(std::exception_ptr failure);
  void openForgotPasswordForm();
  void go(const QString& location);
  void applyLayout();
  void retranslate();
  void updateView();

  platform::ProviderContainer& container_;

  bool busy_ = false;
  std::optional<QString> errorText_;
  int wrongPasswordCount_ = 0;
  bool rememberChecked_ = true;
  std::optional<RememberedAccount> remembered_;
  bool showSupportCard_ = false;
  bool showCreateAccount_ = false;
  bool throttled_ = false;
  bool wide_ = false;
  bool layoutKnown_ = false;
  QPointer<QWidget> watchedWindow_;

  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* canvasLayout_ = nullptr;
  QHBoxLayout* columnRow_ = nullptr;
  QWidget* column_ = nullptr;
  AuthBrandHeader* header_ = nullptr;
  Panel* panel_ = nullptr;
  QWidget* form_ = nullptr;
  QVBoxLayout* formLayout_ = nullptr;

  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QWidget* greetingRow_ = nullptr;
  QLabel* greeting_ = nullptr;
  QPushButton* useAnother_ = nullptr;
  AppTextField* email_ = nullptr;
  AppPasswordField* password_ = nullptr;
  ShakeX* shake_ = nullptr;
  QCheckBox* remember_ = nullptr;
  InfoBar* reasonBar_ = nullptr;
  SupportContactCard* reasonSupport_ = nullptr;
  InfoBar* throttledBar_ = nullptr;
  QPushButton* throttledReset_ = nullptr;
  FormErrorBanner* errorBar_ = nullptr;
  SupportContactCard* errorSupport_ = nullptr;
  QPushButton* notLinkedRegister_ = nullptr;
  QPushButton* forgot_ = nullptr;
  GradientButton* submit_ = nullptr;
  SubmitHint* hint_ = nullptr;
  OAuthButtons* oauth_ = nullptr;
  BiometricUnlockButton* biometricUnlock_ = nullptr;
  BiometricSignInButton* biometricSignIn_ = nullptr;
  QPushButton* goRegister_ = nullptr;
  QLabel* closingLine_ = nullptr;

  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
