#include "app/features/orders/live_orders_provider.h"

namespace corvel {

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref) { co_return QList<Order>{}; }

const platform::FutureProvider<QList<Order>> liveOrdersProvider{loadLiveOrders,
                                                                {.name = QStringLiteral("liveOrdersProvider")}};

}  // namespace corvel
