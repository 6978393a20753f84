/*
 * Connects the orders providers to the shell and to the session and data-group bindings. The shell
 * gets plain functions to call later, so nothing here reads a provider while initOrders runs.
 */
#include "app/features/orders/orders_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/new_order_alert_overlay.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/shell/shell_sources.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

// Watching makes the caller's provider follow the live orders. While they are loading or failed
// there is no data, and the answer is false; one order with the exact status "PENDING" makes it
// true.
bool anyOrderWaiting(platform::Ref& ref) {
  const platform::AsyncValue<OrderList> orders = ref.watch(liveOrdersProvider);
  return orders.isData() && std::any_of(orders.value().begin(), orders.value().end(),
                                        [](const Order& order) { return order.status == QLatin1String("PENDING"); });
}

PassThroughView* makeNewOrderAlert(QWidget* parent) { return new NewOrderAlertOverlay(nullptr, parent); }

}  // namespace

void initOrders() {
  ShellSources& shell = shellSources();
  shell.ordersWaiting = anyOrderWaiting;
  shell.newOrderAlert = makeNewOrderAlert;
  bindSessionReset(liveOrdersProvider);
  bindSessionReset(ordersInRangeProvider);
  bindSessionReset(orderDetailProvider);
  // Only the live orders get this binding; the range and detail providers have just the reset and
  // the data group.
  bindPreSwitchSettle(liveOrdersProvider);
  bindDataGroupProvider(liveOrdersProvider);
  bindDataGroupProvider(ordersInRangeProvider);
  bindDataGroupProvider(orderDetailProvider);
}

}  // namespace corvel
