/*
 * Registers the leave requests and the leave balances for the session reset and for the data
 * groups, one call each.
 */
#include "app/features/leave/leave_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/leave/leave_providers.h"

namespace corvel {

void initLeave() {
  bindSessionReset(leaveRequestsProvider);
  bindSessionReset(leaveBalancesProvider);
  bindDataGroupProvider(leaveBalancesProvider);
  bindDataGroupProvider(leaveRequestsProvider);
}

}  // namespace corvel
