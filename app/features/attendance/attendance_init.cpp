#include "app/features/attendance/attendance_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/attendance/attendance_repository.h"

namespace corvel {

void initAttendance() {
  bindSessionReset(attendanceStatusProvider);
  bindSessionReset(attendanceHistoryProvider);
  bindPreSwitchSettle(attendanceStatusProvider);
  bindDataGroupProvider(attendanceStatusProvider);
  bindDataGroupProvider(attendanceHistoryProvider);
}

}  // namespace corvel
