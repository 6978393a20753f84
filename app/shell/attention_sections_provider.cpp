#include "app/shell/attention_sections_provider.h"

#include "app/auth/session_state.h"
#include "app/core/startup/service_seams.h"
#include "app/auth/nav_entry.h"
#include "app/shell/shell_seams.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

// Whether the first entry with `path` exists and is allowed.
bool firstEntryAllowed(const QString& path, const PermissionSet& permissions) {
  for (const NavEntry& entry : allNavEntries()) {
    if (entry.path == path) return entryAllowed(entry, permissions);
  }
  return false;
}

}  // namespace

QSet<QString> buildAttentionSections(platform::Ref ref) {
  const PermissionSet permissions = ref.watch(permissionsProvider);
  const platform::AsyncValue<QList<Order>> orders = ref.watch(liveOrdersProvider);
  QSet<QString> sections;

  // Loading, reloading or failed: no current data, an empty list here.
  const bool anyPending = orders.isData() && std::any_of(orders.value().begin(), orders.value().end(),
                                                         [](const Order& order) {
                                                           return order.status == QLatin1String("PENDING");
                                                         });
  if (anyPending) {
    for (const char* path : {"/orders", "/kitchen"}) {
      if (firstEntryAllowed(QString::fromLatin1(path), permissions)) sections.insert(QString::fromLatin1(path));
    }
  }

  const QString tables = QStringLiteral("/tables");
  if (firstEntryAllowed(tables, permissions)) {
    const platform::AsyncValue<QList<TableStatus>> status = ref.watch(tablesStatusProvider);
    if (status.isData() && std::any_of(status.value().begin(), status.value().end(),
                                       [](const TableStatus& table) { return table.unpaidAmount > 0; })) {
      sections.insert(tables);
    }
  }
  return sections;
}

}  // namespace corvel
