#include "app/features/attendance/attendance_init.h"

#include "app/auth/logout_sources.h"
#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_repository.h"

namespace corvel {
namespace {

bool onShiftForLogout(platform::ProviderContainer& container) {
  const platform::AsyncValue<AttendanceStatus> status = container.read(attendanceStatusProvider);
  return status.isData() && status.hasValue() && status.value().onShift;
}

QCoro::Task<bool> clockOutForLogout(platform::ProviderContainer& container) {
  const std::optional<ClockRecord> record = co_await container.notifier(attendanceControllerProvider).clockOut();
  co_return record.has_value();
}

}  // namespace

void initAttendance() {
  bindSessionReset(attendanceStatusProvider);
  bindSessionReset(attendanceHistoryProvider);
  bindPreSwitchSettle(attendanceStatusProvider);
  bindDataGroupProvider(attendanceStatusProvider);
  bindDataGroupProvider(attendanceHistoryProvider);
  logoutSources().onShift = onShiftForLogout;
  logoutSources().clockOut = clockOutForLogout;
}

}  // namespace corvel
