#pragma once
// The counts behind the dashboard's tiles, from the live orders, the tables and the stock items.
// A source without current data (loading, reloading or failed) counts as an empty list.

#include "app/features/inventory/inventory_item.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/features/tables/table_status.h"
#include "platform/reactive/provider.h"

#include <QList>

namespace corvel {

struct HomeSummary {
  int pendingOrders = 0;  // live orders in "PENDING"
  int unpaidOrders = 0;   // live orders neither "PAID" nor "CANCELLED"
  qint64 itemsToCook = 0;  // quantities of items "PENDING" or "PREPARING" in orders still open
  int freeTables = 0;     // tables not "OCCUPIED"
  int totalTables = 0;
  int lowStockItems = 0;  // stock items for which isLowStock holds

  friend bool operator==(const HomeSummary&, const HomeSummary&) = default;
};

HomeSummary summarizeHome(const OrderList& liveOrders, const QList<TableStatus>& tables,
                          const QList<InventoryItem>& stock);

// Recomputed whenever the live orders, the tables or the stock items change, whatever the
// permissions.
extern const platform::Provider<HomeSummary> homeSummaryProvider;

}  // namespace corvel
