#pragma once
// Keeps the on-shift notification in step with the app: it shows the page below unchanged and,
// once it stands inside the app's scopes, computes the notification's content after its first
// frame, on every change of the staff member, the attendance, the assignments, the live orders
// and the permissions, and every 30 seconds. Signing out stops the notification.

#include "app/features/shifts/shift_notification.h"
#include "app/ui/pass_through_view.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <chrono>
#include <memory>

namespace corvel {

inline constexpr std::chrono::seconds shiftNotificationPeriod{30};

// The content for the current state of `container`, handed to the controller; nothing without a
// signed-in staff member.
[[nodiscard]] QCoro::Task<> updateShiftNotification(platform::ProviderContainer& container,
                                                    const AppLocalizations& l10n);

class ShiftNotificationBridge final : public PassThroughView {
  Q_OBJECT
 public:
  explicit ShiftNotificationBridge(QWidget* child, QWidget* parent = nullptr);

  bool isRunning() const { return started_; }
  // Starts the listeners and the timer once the bridge is inside a provider scope (a parent or
  // a show calls it too).
  void start();

 protected:
  bool event(QEvent* event) override;

 private:
  void runUpdate();

  bool started_ = false;
  platform::TimerHandle firstFrame_;
  platform::TimerHandle ticker_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
