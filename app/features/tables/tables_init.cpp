#include "app/features/tables/tables_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/tables/staff_calls_provider.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/shell/shell_sources.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

bool anyTableUnpaid(platform::Ref& ref) {
  const platform::AsyncValue<QList<TableStatus>> status = ref.watch(tablesStatusProvider);
  return status.isData() && std::any_of(status.value().begin(), status.value().end(),
                                        [](const TableStatus& table) { return table.unpaidAmount > 0; });
}

}  // namespace

void initTables() {
  shellSources().tableUnpaid = anyTableUnpaid;
  bindSessionReset(tablesStatusProvider);
  bindSessionReset(sessionOrdersProvider);
  bindSessionReset(staffCallsProvider);
  bindPreSwitchSettle(tablesStatusProvider);
  bindDataGroupProvider(tablesStatusProvider);
  bindDataGroupProvider(sessionOrdersProvider);
}

}  // namespace corvel
