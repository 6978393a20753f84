#pragma once
// The store's live orders, in their least form: an empty list.

#include "app/features/orders/order.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// The store's live orders (empty while nobody is signed in).
[[nodiscard]] QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref);
extern const platform::FutureProvider<QList<Order>> liveOrdersProvider;

}  // namespace corvel
