#pragma once
// The store's live orders: the active orders as the service lists them, kept current without
// polling. The list loads once per build, is patched from the store's events, and loads again when
// the store socket connects after another state or when an event cannot be applied here.

#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/features/orders/order_places.h"
#include "app/services/store_events.h"
#include "platform/async/shared_task.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

namespace corvel {

// The store's active orders of the signed-in staff member: empty while there is no current staff
// id, NoStoreJoinedException without a store. It watches the staff member and the staff id, so a
// change of either rebuilds the list. The orders whose texts are as `held` was read from are the
// held ones, not read again.
[[nodiscard]] QCoro::Task<OrderList> loadLiveOrders(platform::Ref ref, OrderList held);

// How the notifier gets its list, on its build and on every reload, given the list it holds.
using LiveOrdersLoad = std::function<QCoro::Task<OrderList>(platform::Ref, OrderList)>;
// A load that gives the whole list without the held one (tests put their own in).
using WholeLiveOrdersLoad = std::function<QCoro::Task<QList<Order>>(platform::Ref)>;

class LiveOrdersNotifier final : public platform::AsyncNotifier<OrderList> {
 public:
  explicit LiveOrdersNotifier(LiveOrdersLoad load = loadLiveOrders) : load_(std::move(load)) {}
  explicit LiveOrdersNotifier(WholeLiveOrdersLoad load);

  // Watches the staff member, applies every store event and reloads on a connect, then loads.
  [[nodiscard]] QCoro::Task<OrderList> build() override;
  // Loads the list again. Loading shows only while no list is held; a failed load keeps a held list
  // (and shows no error then). Asked for while a load runs, it waits for that one and for one more
  // after it, which serves every ask of that time. Never throws.
  [[nodiscard]] QCoro::Task<> reloadLiveOrders();
  // Applies one store event to the list; an event whose fields are not texts changes nothing.
  // Never throws.
  [[nodiscard]] QCoro::Task<> applyOrderEvent(WsEvent event);
  // Sends "READY" for one order line, waits for waitForExit, then marks the line ready in the
  // list. A failed request reaches the caller, and the list stays as it was.
  [[nodiscard]] QCoro::Task<> markItemReady(QString itemId, std::function<QCoro::Task<>()> waitForExit);
  // Sends an order's new status; the list follows from the store event or the data group.
  [[nodiscard]] QCoro::Task<> setOrderStatus(QString orderId, QString status);
  // Sends the cancellation of one order; the caller reloads.
  [[nodiscard]] QCoro::Task<> cancelLiveOrder(QString orderId, CancelOrderChoice choice);

 private:
  // The list the state holds now; empty while it holds none.
  OrderList currentList() const;
  void storeList(OrderList orders);
  // The held list with the order `orderId` changed by `change` (which gives none to leave it),
  // dropped when it is closed then.
  template <typename Change>
  void changeOrder(const QString& orderId, Change change);
  void removeOrder(const QString& orderId);
  // The fetched list, sharing with the held one every order that is as held: a reload that brings
  // back what the events already told changes the list only where an order did change, and those
  // who follow the list read only that. The held list itself when nothing changed. `samePlaces`
  // tells whether every order's id is where it was held.
  OrderList sharingHeld(const OrderList& fetched, bool& samePlaces);
  [[nodiscard]] QCoro::Task<> addNewOrder(QString orderId);
  [[nodiscard]] QCoro::Task<> reloadOnce();
  [[nodiscard]] QCoro::Task<> reloadWhileAsked();

  LiveOrdersLoad load_;
  OrderPlaces places_;
  platform::SharedTask<OrderList> firstLoad_;  // the load of the last build
  platform::SharedTask<> reloading_;
  bool reloadAsked_ = false;
};

extern const platform::AsyncNotifierProvider<LiveOrdersNotifier> liveOrdersProvider;

}  // namespace corvel
