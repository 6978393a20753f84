/*
 * Connects attendance to the rest of the app by registering providers and plain functions with
 * hooks that other features call. The hook functions that need providers receive the container as
 * a parameter, so registering them needs no container. Logout asks for the shift state and may
 * then clock out through the same controller as the screens.
 */
#include "app/features/attendance/attendance_init.h"

#include "app/auth/logout_sources.h"
#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/features/attendance/clock_in_gate.h"
#include "app/features/attendance/home_summary.h"
#include "app/router/router_provider.h"
#include "app/shell/work_gate.h"
#include "platform/router/router.h"

#include <QPointer>

namespace corvel {
namespace {

// Reads without waiting for a load: when no status value is held yet, the answer is false.
bool onShiftForLogout(platform::ProviderContainer& container) {
  const platform::AsyncValue<AttendanceStatus> status = container.read(attendanceStatusProvider);
  // The last known status: a reload under way (after a clock action, a reconnect) still counts.
  return status.hasValue() && status.value().onShift;
}

// The controller turns a failed clock-out into an empty record, so failure arrives here as false
// and not as an exception.
QCoro::Task<bool> clockOutForLogout(platform::ProviderContainer& container) {
  const std::optional<ClockRecord> record = co_await container.notifier(attendanceControllerProvider).clockOut();
  co_return record.has_value();
}

// The disclosure goes over the window that shows the app's router.
QCoro::Task<bool> discloseOverRouter(platform::ProviderContainer& container, LocationPurpose purpose) {
  const std::shared_ptr<platform::Router> router = container.read(routerProvider);
  // The window can be destroyed while the disclosure is awaited. QPointer then becomes null, so
  // the context returns null instead of a dangling pointer each time it is evaluated.
  const QPointer<QWidget> root = router ? router->widget() : nullptr;
  const DialogContext context = [root] { return root.data(); };
  co_return co_await showLocationDisclosure(context, purpose);
}

QWidget* clockInGateAround(QWidget* content, QWidget* parent) { return new ClockInGate(content, parent); }

}  // namespace

void initAttendance() {
  bindSessionReset(attendanceStatusProvider);
  bindSessionReset(attendanceHistoryProvider);
  bindSessionReset(homeSummaryProvider);
  // Only the status is bound to the pre-switch settle; the history and the home summary are not.
  bindPreSwitchSettle(attendanceStatusProvider);
  bindDataGroupProvider(attendanceStatusProvider);
  bindDataGroupProvider(attendanceHistoryProvider);
  logoutSources().onShift = onShiftForLogout;
  logoutSources().clockOut = clockOutForLogout;
  bindLocationDisclosure(discloseOverRouter);
  workGateHook().wrap = clockInGateAround;
  workGateHook().mayStart = ensureClockedIn;
}

}  // namespace corvel
