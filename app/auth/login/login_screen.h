#pragma once
// The sign-in screen at "/login": e-mail and password, the account remembered on this device (with
// "Use another account"), why the server signed the user out, what the last failure was (with the
// offers that go with it: reset password, create account, support), forgotten password and
// registration. A successful sign-in remembers the account (when ticked) and goes to "/home".
//
// Three pieces: the form (LoginForm) shows the state and tells what the user asks for; the layout
// (LoginLayout) switches between narrow and wide by the window's width, not the screen's own (below
// 720 px the narrow one); the sign-in flow (SignInFlow) runs the sign-in. The screen joins them.

#include "app/auth/login/auth_screen.h"
#include "app/auth/login/remembered_account.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace corvel {

class LoginForm;
class LoginLayout;
class SignInFlow;

class LoginScreen : public AuthScreen {
  Q_OBJECT
 public:
  // `parent` stands inside the app's provider and localization scopes.
  explicit LoginScreen(QWidget* parent);
  ~LoginScreen() override;

  bool isBuilt() const { return form_ != nullptr; }
  bool isBusy() const;
  std::optional<QString> errorText() const;
  int wrongPasswordCount() const;
  std::optional<RememberedAccount> remembered() const { return remembered_; }

  // What the buttons and the Enter key run; each returns at once while busy.
  [[nodiscard]] QCoro::Task<> submitPasswordSignIn();
  [[nodiscard]] QCoro::Task<> handleGoogleIdToken(QString idToken);
  [[nodiscard]] QCoro::Task<> useAnotherAccount();

 protected:
  void changeEvent(QEvent* event) override;
  void setWideLayout(bool wide) override;

 private:
  void loadRememberedAccount();
  void onAccountForgotten();
  void openForgotPasswordForm();
  void go(const QString& location);
  void updateView();

  bool rememberChecked_ = true;
  std::optional<RememberedAccount> remembered_;

  LoginLayout* layout_ = nullptr;
  LoginForm* form_ = nullptr;
  SignInFlow* flow_ = nullptr;

  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
