/*
 * Ties both store providers to the session reset; only the accepting-orders flag also joins the
 * data groups.
 */
#include "app/shell/shell_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/shell/accepting_orders.h"

namespace corvel {

void initShell() {
  bindSessionReset(acceptingOrdersProvider);
  bindSessionReset(storeClosedCountProvider);
  bindDataGroupProvider(acceptingOrdersProvider);
}

}  // namespace corvel
