/*
 * Boils the live orders, the table list and the stock down to the counts of the dashboard. The
 * provider watches the three sources, so a change in one of them recomputes the whole summary,
 * while summarizeHome does the counting as a plain function of the lists it is given.
 */
#include "app/features/home/home_summary.h"

#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/tables/tables_status_provider.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// A source that has no data counts as an empty list, so its numbers read 0 and the other two still
// show theirs.
template <typename List>
List currentList(const platform::AsyncValue<List>& value) {
  return value.isData() ? value.value() : List{};
}

bool cooks(const OrderItem& item) {
  return item.status == QLatin1String("PENDING") || item.status == QLatin1String("PREPARING");
}

HomeSummary buildHomeSummary(platform::Ref ref) {
  return summarizeHome(currentList(ref.watch(liveOrdersProvider)), currentList(ref.watch(tablesStatusProvider)),
                       currentList(ref.watch(inventoryItemsProvider)));
}

}  // namespace

bool isLowStock(const InventoryItem& item) {
  if (!item.level) return item.currentQuantity <= item.minQuantity;
  return *item.level == QLatin1String("OUT") || *item.level == QLatin1String("CRITICAL") ||
         *item.level == QLatin1String("LOW");
}

HomeSummary summarizeHome(const OrderList& liveOrders, const QList<TableStatus>& tables,
                          const QList<InventoryItem>& stock) {
  HomeSummary summary;
  for (const Order& order : liveOrders) {
    const bool cancelled = order.status == QLatin1String("CANCELLED");
    if (order.status == QLatin1String("PENDING")) ++summary.pendingOrders;
    if (order.paymentStatus != QLatin1String("PAID") && !cancelled) ++summary.unpaidOrders;
    // Completed orders leave only here, after the unpaid count: one that is completed but not paid
    // still adds to unpaidOrders, but nothing to the kitchen's work.
    if (cancelled || order.status == QLatin1String("COMPLETED")) continue;
    for (const OrderItem& item : order.items) {
      // Adds portions, not lines: waiting items of quantity 2 and 3 give 5.
      if (cooks(item)) summary.itemsToCook += int(item.quantity);
    }
  }
  summary.totalTables = int(tables.size());
  for (const TableStatus& table : tables) {
    // Any status but OCCUPIED counts as free, an unknown one too.
    if (table.status != QLatin1String("OCCUPIED")) ++summary.freeTables;
  }
  for (const InventoryItem& item : stock) {
    if (isLowStock(item)) ++summary.lowStockItems;
  }
  return summary;
}

const platform::Provider<HomeSummary> homeSummaryProvider{
    buildHomeSummary, {.name = QStringLiteral("homeSummaryProvider"), .autoDispose = true}};

}  // namespace corvel
