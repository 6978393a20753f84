#pragma once
// The store's live orders, in their least form: the active orders as the service lists them,
// loaded again whenever the store socket connects after another state. Store events do not patch
// the list yet.

#include "app/features/orders/order.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// The store's active orders of the signed-in staff member (empty while nobody is signed in;
// NoStoreJoinedException without a store).
[[nodiscard]] QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref);

class LiveOrdersNotifier final : public platform::AsyncNotifier<QList<Order>> {
 public:
  [[nodiscard]] QCoro::Task<QList<Order>> build() override;
  // Loads the list again. Loading shows only while no list is held; a failed load keeps a held list
  // (and shows no error then). Never throws.
  [[nodiscard]] QCoro::Task<> reloadLiveOrders();
};

extern const platform::AsyncNotifierProvider<LiveOrdersNotifier> liveOrdersProvider;

}  // namespace corvel
