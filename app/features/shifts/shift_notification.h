#pragma once
// The ongoing notification of a shift: what it shows (how long the shift has run, when it ends,
// one line of workload for the person's role), the controller that keeps the last content, and
// the foreground task that would render it from four saved values. The desktop has no foreground
// task service: its calls complete at once without effect, and the task is never started.

#include "app/auth/staff.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/features/shifts/shift_assignment.h"
#include "app/features/shifts/shift_stat_kind.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

namespace corvel {

namespace platform {
class Clock;
}

struct ShiftNotificationContent {
  QDateTime since;  // null: not on shift
  QString title;
  QString endLabel;
  QString statText;

  bool hasShift() const { return !since.isNull(); }
  friend bool operator==(const ShiftNotificationContent&, const ShiftNotificationContent&) = default;
};

struct ShiftStat {
  ShiftStatKind kind = ShiftStatKind::none;
  int count = 0;
  int overdue = 0;  // orders only
  friend bool operator==(const ShiftStat&, const ShiftStat&) = default;
};

// The keys the foreground task reads its notification from.
inline constexpr char shiftSinceKey[] = "shift_since_ms";
inline constexpr char shiftTitleKey[] = "shift_title";
inline constexpr char shiftEndLabelKey[] = "shift_end_label";
inline constexpr char shiftStatKey[] = "shift_stat";

// A pending order counts as overdue from this age on.
inline constexpr std::chrono::minutes overdueOrderAge{10};

// By the first of the permissions "kitchen", "orders", "payments" the person holds: the items to
// make, the pending and overdue orders, or the orders to collect.
ShiftStat shiftWorkloadStat(const OrderList& orders, const PermissionSet& permissions, const QDateTime& now);
// "3 pending · 1 overdue", "5 items to make", "2 to collect"; empty for nothing to do.
QString shiftWorkloadText(const AppLocalizations& l10n, const ShiftStat& stat);
// The end of the shift window that holds now; none without one.
std::optional<QDateTime> currentShiftEnd(const QList<ShiftAssignment>& assignments, const QDateTime& now);
// "59m", "1h 1m"; a negative duration counts as zero.
QString shiftDurationText(std::chrono::milliseconds duration);
// The elapsed time, then the end label and the workload line when not empty, joined by " · ".
QString shiftElapsedText(const QDateTime& now, const QDateTime& since, const QString& endLabel,
                         const QString& statText);

// The platform's foreground task service: a key-value store of its own, the notification it shows
// and its stop. On the desktop every call completes at once and does nothing.
class ShiftForegroundService {
 public:
  virtual ~ShiftForegroundService() = default;
  [[nodiscard]] virtual QCoro::Task<> stop() { co_return; }
  [[nodiscard]] virtual QCoro::Task<> updateNotification(QString title, QString text) {
    (void)title;
    (void)text;
    co_return;
  }
  virtual QVariant savedData(const QString& key) const {
    (void)key;
    return {};
  }
};

extern const platform::Provider<std::shared_ptr<ShiftForegroundService>> shiftForegroundServiceProvider;

class ShiftNotificationController {
 public:
  explicit ShiftNotificationController(std::shared_ptr<ShiftForegroundService> service)
      : service_(std::move(service)) {}

  // Keeps a content with a shift; a content without one stops the service, once in a row.
  [[nodiscard]] QCoro::Task<> update(ShiftNotificationContent content);
  [[nodiscard]] QCoro::Task<> stop();

  const std::optional<ShiftNotificationContent>& last() const { return last_; }
  bool started() const { return started_; }

 private:
  std::shared_ptr<ShiftForegroundService> service_;
  std::optional<ShiftNotificationContent> last_;
  bool started_ = false;
};

extern const platform::Provider<std::shared_ptr<ShiftNotificationController>> shiftNotificationProvider;

// The task's work: the notification from the saved values; nothing without "shift_since_ms".
[[nodiscard]] QCoro::Task<> refreshShiftNotification(std::shared_ptr<ShiftForegroundService> service,
                                                     const platform::Clock& clock);

// Runs in the foreground task, apart from the app: refreshes on start and on every repeat.
class ShiftTaskHandler {
 public:
  ShiftTaskHandler(std::shared_ptr<ShiftForegroundService> service, const platform::Clock& clock)
      : service_(std::move(service)), clock_(clock) {}

  [[nodiscard]] QCoro::Task<> onStart() { return refreshShiftNotification(service_, clock_); }
  [[nodiscard]] QCoro::Task<> onRepeatEvent() { return refreshShiftNotification(service_, clock_); }
  void onDestroy() {}

 private:
  std::shared_ptr<ShiftForegroundService> service_;
  const platform::Clock& clock_;
};

// The entry point a foreground task service starts the task with; the desktop never starts it.
std::unique_ptr<ShiftTaskHandler> startShiftForegroundCallback();

}  // namespace corvel
