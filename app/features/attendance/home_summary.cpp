#include "app/features/attendance/home_summary.h"

#include "app/core/math/saturating.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/tables/tables_status_provider.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

template <typename List>
List currentList(const platform::AsyncValue<List>& value) {
  return value.isData() ? value.value() : List{};
}

bool cooks(const OrderItem& item) {
  return item.status == QLatin1String("PENDING") || item.status == QLatin1String("PREPARING");
}

// What one live order adds to the summary.
// One order counts at most this many items to cook, so that the running tally of any list the
// client takes (added and taken away order by order) never overflows.
constexpr qint64 homeMaxItemsOfOneOrder = qint64{1} << 40;

struct HomeOrderCounts {
  int pendingOrders = 0;
  int unpaidOrders = 0;
  qint64 itemsToCook = 0;

  HomeOrderCounts& operator+=(const HomeOrderCounts& other) {
    pendingOrders += other.pendingOrders;
    unpaidOrders += other.unpaidOrders;
    itemsToCook += other.itemsToCook;
    return *this;
  }
  HomeOrderCounts& operator-=(const HomeOrderCounts& other) {
    pendingOrders -= other.pendingOrders;
    unpaidOrders -= other.unpaidOrders;
    itemsToCook -= other.itemsToCook;
    return *this;
  }
};

HomeOrderCounts countsOfOrder(const Order& order) {
  HomeOrderCounts counts;
  const bool cancelled = order.status == QLatin1String("CANCELLED");
  if (order.status == QLatin1String("PENDING")) counts.pendingOrders = 1;
  if (order.paymentStatus != QLatin1String("PAID") && !cancelled) counts.unpaidOrders = 1;
  if (cancelled || order.status == QLatin1String("COMPLETED")) return counts;
  const qint64 toCook = saturatingSum(order.items, [](const OrderItem& item) { return cooks(item) ? item.quantity : 0; });
  counts.itemsToCook = std::clamp<qint64>(toCook, 0, homeMaxItemsOfOneOrder);
  return counts;
}

using HomeOrderTally = OrderTally<HomeOrderCounts>;

HomeSummary summaryOf(const HomeOrderCounts& orders, const QList<TableStatus>& tables,
                      const QList<InventoryItem>& stock) {
  HomeSummary summary;
  summary.pendingOrders = orders.pendingOrders;
  summary.unpaidOrders = orders.unpaidOrders;
  summary.itemsToCook = orders.itemsToCook;
  summary.totalTables = int(tables.size());
  for (const TableStatus& table : tables) {
    if (table.status != QLatin1String("OCCUPIED")) ++summary.freeTables;
  }
  for (const InventoryItem& item : stock) {
    if (isLowStock(item)) ++summary.lowStockItems;
  }
  return summary;
}

// The summary's counts of the live orders, carried from one list to the next: an event changes
// one order of thousands, and only that one is read again.
const platform::Provider<std::shared_ptr<HomeOrderTally>> homeOrderTallyProvider{
    [](platform::Ref) { return std::make_shared<HomeOrderTally>(countsOfOrder); },
    {.name = QStringLiteral("homeOrderTallyProvider"), .autoDispose = true}};

HomeSummary buildHomeSummary(platform::Ref ref) {
  const std::shared_ptr<HomeOrderTally> tally = ref.watch(homeOrderTallyProvider);
  return summaryOf(tally->over(currentList(ref.watch(liveOrdersProvider))),
                   currentList(ref.watch(tablesStatusProvider)), currentList(ref.watch(inventoryItemsProvider)));
}

}  // namespace

HomeSummary summarizeHome(const OrderList& liveOrders, const QList<TableStatus>& tables,
                          const QList<InventoryItem>& stock) {
  HomeOrderTally tally(countsOfOrder);
  return summaryOf(tally.over(liveOrders), tables, stock);
}

const platform::Provider<HomeSummary> homeSummaryProvider{
    buildHomeSummary, {.name = QStringLiteral("homeSummaryProvider"), .autoDispose = true}};

}  // namespace corvel
