#pragma once
// The store's live orders, in their least form: the active orders as the service lists them,
// loaded again whenever the store socket connects after another state. Store events do not patch
// the list yet.

#include "app/features/orders/order.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace corvel {

// The store's active orders of the signed-in staff member: empty while there is no current staff
// id, NoStoreJoinedException without a store. It watches the staff member and the staff id, so a
// change of either rebuilds the list.
[[nodiscard]] QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref);

// How the notifier gets its list, on its build and on every reload (tests put their own in).
using LiveOrdersLoad = std::function<QCoro::Task<QList<Order>>(platform::Ref)>;

class LiveOrdersNotifier final : public platform::AsyncNotifier<QList<Order>> {
 public:
  explicit LiveOrdersNotifier(LiveOrdersLoad load = loadLiveOrders) : load_(std::move(load)) {}

  [[nodiscard]] QCoro::Task<QList<Order>> build() override;
  // Loads the list again. Loading shows only while no list is held; a failed load keeps a held list
  // (and shows no error then). Never throws.
  [[nodiscard]] QCoro::Task<> reloadLiveOrders();

 private:
  LiveOrdersLoad load_;
};

extern const platform::AsyncNotifierProvider<LiveOrdersNotifier> liveOrdersProvider;

}  // namespace corvel
