/*
 * Makes two separate bindings for both providers here, so adding another provider with the same
 * behaviour takes a line in each group.
 */
#include "app/features/requests/requests_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/requests/tickets_provider.h"

namespace corvel {

void initRequests() {
  bindSessionReset(taskBoardProvider);
  bindSessionReset(ticketsProvider);
  bindDataGroupProvider(taskBoardProvider);
  bindDataGroupProvider(ticketsProvider);
}

}  // namespace corvel
