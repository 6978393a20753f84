/*
 * Turns the state of several providers into one notification content and hands it to the
 * controller. `start` takes effect once and sets up a first delayed update, the listeners and a
 * periodic ticker. Apart from signing out, these triggers all end in `runUpdate`, which spawns
 * `updateShiftNotification`. That function reads every provider afresh, so a trigger carries no
 * data and an extra one just computes the content again.
 */
#include "app/features/attendance/shift_notification_bridge.h"

#include "app/auth/auth_providers.h"
#include "app/auth/session_state.h"
#include "app/core/format/date_format.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "platform/async/clock.h"
#include "platform/async/spawn.h"

#include <QEvent>

namespace corvel {
namespace {

constexpr TextPair onShiftTitle{"Đang trong ca", "On shift"};
constexpr TextPair endsAt{"hết ca ", "ends at "};
constexpr TextPair pastEnd{"quá giờ tan ca", "past shift end"};

const QString bridgeTag = QStringLiteral("[ca] ");

}  // namespace

QCoro::Task<> updateShiftNotification(platform::ProviderContainer& container, const AppLocalizations& l10n) {
  // Returns before the controller is touched; stopping at sign-out is left to the listener in
  // `start`.
  if (!container.read(currentStaffProvider).staff) co_return;
  const std::shared_ptr<ShiftNotificationController> controller = container.read(shiftNotificationProvider);
  const platform::AsyncValue<AttendanceStatus> status = container.read(attendanceStatusProvider);
  QDateTime since;
  if (status.hasValue() && status.value().onShift && status.value().openRecord &&
      status.value().openRecord->clockInAt) {
    since = *status.value().openRecord->clockInAt;
  }
  // `since` is also null while the status has no value or the open record has no clock-in time;
  // the controller then gets the same empty content as off shift.
  if (since.isNull()) {
    QCoro::Task<> stopping = controller->update(ShiftNotificationContent{});
    co_await std::move(stopping);
    co_return;
  }
  const QDateTime now = container.read(deviceClockProvider)->now().toLocalTime();
  const platform::AsyncValue<QList<ShiftAssignment>> assignments = container.read(upcomingAssignmentsProvider);
  const std::optional<QDateTime> end =
      assignments.hasValue() ? currentShiftEnd(assignments.value(), now) : std::nullopt;
  QString endLabel;
  // With an end at 17:00, 16:59 still names the end, while 17:00 itself already counts as past.
  // Without a known end the label stays empty.
  if (end) endLabel = now < *end ? l10n.text(endsAt) + formatClock(*end) : l10n.text(pastEnd);
  const platform::AsyncValue<OrderList> orders = container.read(liveOrdersProvider);
  // Orders that have not loaded count as an empty list, so they do not hold the notification back.
  const ShiftStat stat =
      shiftWorkloadStat(orders.hasValue() ? orders.value() : OrderList{}, container.read(permissionsProvider), now);
  // Built before the await: GCC 12 destroys temporaries of an awaited expression twice.
  ShiftNotificationContent content{since, l10n.text(onShiftTitle), endLabel, shiftWorkloadText(l10n, stat)};
  QCoro::Task<> updating = controller->update(std::move(content));
  co_await std::move(updating);
}

// The consumer's own callback is empty because the bridge reacts through `listen` and has nothing
// to rebuild.
ShiftNotificationBridge::ShiftNotificationBridge(QWidget* child, QWidget* parent)
    : PassThroughView(child, parent), consumer_(this, [] {}) {
  setObjectName(QStringLiteral("shift-notification-bridge"));
  if (parent) start();
}

bool ShiftNotificationBridge::event(QEvent* event) {
  const bool handled = PassThroughView::event(event);
  // Either event can be the moment the bridge comes inside a provider scope. Repeated calls are
  // harmless, as `start` returns once it has run.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) start();
  return handled;
}

void ShiftNotificationBridge::start() {
  // Outside a provider scope this returns with `started_` still false, so a later event can try
  // again.
  if (started_ || !platform::providerContainerOf(this)) return;
  started_ = true;
  platform::ProviderContainer& container = consumer_.container();
  platform::Scheduler* scheduler = container.read(sessionSchedulerProvider);
  // The zero delay moves the first update to the event loop, since `start` may be running inside
  // the constructor.
  firstFrame_ = scheduler->singleShot(std::chrono::milliseconds(0), [this] { runUpdate(); });
  consumer_.listen(currentStaffProvider, [this](const auto&, const CurrentStaff& next) {
    if (!next.staff) {
      platform::ProviderContainer& owner = consumer_.container();
      // The stop is made here because `updateShiftNotification` returns early without a staff
      // member and would leave the notification as it was.
      platform::spawn(owner.read(shiftNotificationProvider)->stop(), bridgeTag);
      return;
    }
    runUpdate();
  });
  consumer_.listen(attendanceStatusProvider, [this](const auto&, const auto&) { runUpdate(); });
  consumer_.listen(upcomingAssignmentsProvider, [this](const auto&, const auto&) { runUpdate(); });
  consumer_.listen(liveOrdersProvider, [this](const auto&, const auto&) { runUpdate(); });
  consumer_.listen(permissionsProvider, [this](const auto&, const auto&) { runUpdate(); });
  // The end label depends on the time of day, so it can change without any provider changing.
  ticker_ = scheduler->periodic(shiftNotificationPeriod, [this] { runUpdate(); });
}

void ShiftNotificationBridge::runUpdate() {
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  // The scope is looked up at each run; a trigger that finds none does nothing.
  if (!container) return;
  platform::spawn(updateShiftNotification(*container, l10nOf(this)), bridgeTag);
}

}  // namespace corvel
