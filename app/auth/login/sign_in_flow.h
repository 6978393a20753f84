#pragma once
// The login screen's sign-in flow. One path for the password and for Google: busy while it runs,
// the account remembered on this device when ticked, the failure kept as the screen shows it (with
// the offers that go with it), and the wrong passwords counted by the failure's code. It also
// forgets the remembered account. The screen hears changed(), signedIn() and accountForgotten().

#include "platform/reactive/provider_container.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

class QWidget;

namespace corvel {

class SignInFlow final : public QObject {
  Q_OBJECT
 public:
  // A child of `view`, which gives the texts of the failures; `container` must outlive the flow.
  SignInFlow(platform::ProviderContainer& container, QWidget* view);

  bool isBusy() const { return busy_; }
  const std::optional<QString>& errorText() const { return errorText_; }
  bool isThrottled() const { return throttled_; }
  bool showsSupportCard() const { return showSupportCard_; }
  bool showsCreateAccount() const { return showCreateAccount_; }
  int wrongPasswordCount() const { return wrongPasswordCount_; }

  // Shows `text` as the failure (none: no failure). Once the user acts, the reason of a forced
  // sign-out is gone for good.
  void setError(std::optional<QString> text);
  // Shows what went wrong in `failure`.
  void fail(std::exception_ptr failure);

  // Each returns at once while busy.
  [[nodiscard]] QCoro::Task<> signInWithPassword(QString email, QString password, bool remember);
  [[nodiscard]] QCoro::Task<> signInWithGoogle(QString idToken, bool remember);
  [[nodiscard]] QCoro::Task<> forgetAccount();

 Q_SIGNALS:
  void changed();
  // The session is signed in; the screen may be taken down by what it does next.
  void signedIn();
  void accountForgotten();
  void wrongPassword(int count);

 private:
  struct Request {
    QString email;
    QString password;
    QString googleIdToken;  // set: Google's way in
    bool remember = true;
  };
  [[nodiscard]] QCoro::Task<> signIn(Request request);

  platform::ProviderContainer& container_;
  QWidget* view_;
  bool busy_ = false;
  std::optional<QString> errorText_;
  bool throttled_ = false;
  bool showSupportCard_ = false;
  bool showCreateAccount_ = false;
  int wrongPasswordCount_ = 0;
};

}  // namespace corvel
