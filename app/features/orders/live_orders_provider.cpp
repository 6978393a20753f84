#include "app/features/orders/live_orders_provider.h"

namespace corvel {

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref) { co_return QList<Order>{}; }

}  // namespace corvel
