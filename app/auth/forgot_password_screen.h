#pragma once
// The forgotten-password form, in two steps in one dialog: the e-mail address, which asks for a
// reset code, then the code and the new password. It never signs anybody in: after a reset the
// user signs in with the new password. It opens as a dialog (openForgotPassword) with the e-mail
// filled in, and closes the dialog's route with true once the password was reset.

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QPushButton;

namespace corvel {

class AppDialog;
class AppPasswordField;
class AppTextField;
class InfoBar;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

class ForgotPasswordScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int codeLength = 6;

  // The content of `dialog`, whose title, actions and busy state it keeps, in `route`.
  ForgotPasswordScreen(QString initialEmail, ModalRoute* route, AppDialog* dialog);
  const QString& initialEmail() const { return initialEmail_; }
  // 0 while asking for the e-mail, 1 once a code was requested.
  int step() const { return step_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void sendCode();
  void reset();
  void setFormBusy(bool busy);
  void showStep();
  void showError(const std::optional<QString>& text);
  void showInfo(const std::optional<QString>& text);
  [[nodiscard]] QCoro::Task<> runSendCode(QString email);
  [[nodiscard]] QCoro::Task<> runReset(QString email, QString code, QString password);

  QString initialEmail_;
  QPointer<ModalRoute> route_;
  AppDialog* dialog_;
  int step_ = 0;
  PlainLabel* intro_;
  AppTextField* email_;
  AppTextField* code_;
  AppPasswordField* new_;
  AppPasswordField* confirm_;
  QPushButton* resend_;
  InfoBar* info_;
  InfoBar* error_;
  SecondaryButton* cancel_;
  PrimaryButton* submit_;
};

}  // namespace corvel
