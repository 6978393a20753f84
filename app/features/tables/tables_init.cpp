/*
 * Connects the tables to the rest of the app by handing functions and providers to the checkout,
 * the shell, the session resets, the pre-switch settle and the data groups. The two functions
 * bound here look up their providers only when they are called with a Ref.
 */
#include "app/features/tables/tables_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/payments/session_checkout.h"
#include "app/features/tables/staff_calls_provider.h"
#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/shell/shell_sources.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

// Watches the tables, so the answer follows their state. A state without data counts as nothing
// unpaid, and so does an empty list.
bool anyTableUnpaid(platform::Ref& ref) {
  const platform::AsyncValue<QList<TableStatus>> status = ref.watch(tablesStatusProvider);
  return status.isData() && std::any_of(status.value().begin(), status.value().end(),
                                        [](const TableStatus& table) { return table.unpaidAmount > 0; });
}

std::shared_ptr<SessionCheckout> tableSessionCheckout(platform::Ref ref) {
  return ref.watch(tableSessionRepositoryProvider);
}

}  // namespace

void initTables() {
  bindSessionCheckout(tableSessionCheckout);
  shellSources().tableUnpaid = anyTableUnpaid;
  bindSessionReset(tablesStatusProvider);
  bindSessionReset(sessionOrdersProvider);
  bindSessionReset(staffCallsProvider);
  bindPreSwitchSettle(tablesStatusProvider);
  bindDataGroupProvider(tablesStatusProvider);
  bindDataGroupProvider(sessionOrdersProvider);
}

}  // namespace corvel
