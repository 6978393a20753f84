#pragma once
// The store's orders of a date range, keyed by from, "|" and to (each "yyyy-MM-dd", either may be
// empty): empty while nobody is signed in, NoStoreJoinedException without a store.

#include "app/features/orders/order.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<Order>> loadOrdersInRange(platform::Ref ref, QString key);
extern const platform::FutureProviderFamily<QList<Order>, QString> ordersInRangeProvider;

}  // namespace corvel
