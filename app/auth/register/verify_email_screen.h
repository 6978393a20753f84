#pragma once
// The step that proves an e-mail address: a 6-digit code that the service mailed, a resend that
// waits out the service's countdown, Cancel and Verify. It closes with true once the code is
// accepted and with false on Cancel; a tap outside does not close it. The countdown's timer ends
// with the dialog.

#include "app/ui/dialogs/app_dialog.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

namespace corvel {

class AppTextField;
class AuthApi;
class GradientButton;
class ModalRoute;
class PlainLabel;
class SecondaryButton;
class TextLinkButton;

class VerifyEmailScreen final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;
  static constexpr std::chrono::milliseconds countdownTick{1000};

  // `email` trimmed; `retryAfter` the seconds before the first resend.
  VerifyEmailScreen(ModalRoute* route, QString email, qint64 retryAfter, std::shared_ptr<AuthApi> api,
                    platform::Scheduler& scheduler = platform::systemScheduler());

  qint64 resendCountdown() const { return resendCountdown_; }

  [[nodiscard]] QCoro::Task<> verifyEmailCode();
  [[nodiscard]] QCoro::Task<> resendVerificationCode();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void startResendCountdown(qint64 seconds);
  void onTick();
  void setBusyState(bool busy);
  void updateView();

  ModalRoute* route_;
  QString email_;
  std::shared_ptr<AuthApi> api_;
  platform::Scheduler& scheduler_;
  qint64 resendCountdown_ = 0;
  platform::TimerHandle timer_;
  bool busy_ = false;

  PlainLabel* message_;
  AppTextField* code_;
  TextLinkButton* resend_;
  SecondaryButton* cancel_;
  GradientButton* verify_;
};

// Before an account is made with `email`: true when registration may go on. An unusable address
// has nothing to verify; otherwise the service is asked for a code, and when it asks for the
// verification the dialog opens (its result, false when it closes without one). A failed code
// request shows its message in a result dialog and gives false.
[[nodiscard]] QCoro::Task<bool> ensureEmailVerified(QWidget* context, QString email);

}  // namespace corvel
