/*
 * Ties four shift providers to the app-wide session reset and data groups. A provider added here
 * needs both bindings to follow the others.
 */
#include "app/features/shifts/shifts_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/shifts/home_today_shift_provider.h"
#include "app/features/shifts/next_shifts_provider.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "app/features/shifts/week_assignments_provider.h"

namespace corvel {

void initShifts() {
  bindSessionReset(upcomingAssignmentsProvider);
  // Only the upcoming assignments take part in the pre-switch settle; the other three have no such
  // binding.
  bindPreSwitchSettle(upcomingAssignmentsProvider);
  bindDataGroupProvider(upcomingAssignmentsProvider);
  bindSessionReset(nextShiftsProvider);
  bindDataGroupProvider(nextShiftsProvider);
  bindSessionReset(weekAssignmentsProvider);
  bindDataGroupProvider(weekAssignmentsProvider);
  bindSessionReset(homeTodayShiftProvider);
  bindDataGroupProvider(homeTodayShiftProvider);
}

}  // namespace corvel
