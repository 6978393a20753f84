#include "app/features/orders/live_orders_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/orders/orders_repository.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

const QString ordersTag = QStringLiteral("[orders] ");

using OrdersState = platform::AsyncValue<OrderList>;

bool isClosedOrder(const Order& order) {
  return order.status == QLatin1String("COMPLETED") || order.status == QLatin1String("CANCELLED");
}

// The field as a text: none when missing or null, false in `ok` when it holds another kind.
std::optional<QString> eventText(const WsEvent& event, const char* key, bool& ok) {
  const std::optional<QString> text = event.text(key);
  if (!text && event.fields().has(key)) ok = false;
  return text;
}

// Changes each order that `matches` with `change`. The other orders stay the very orders of the
// list given: a busy store holds thousands of orders, and an event touches one.
template <typename Matches, typename Change>
OrderList withChangedOrders(OrderList orders, Matches matches, Change change) {
  for (qsizetype i = 0; i < orders.size(); ++i) {
    if (matches(orders.at(i))) orders.replace(i, change(orders.at(i)));
  }
  return orders;
}

// The orders without those that `matches` (the list is written only on a match).
template <typename Matches>
OrderList withoutOrders(OrderList orders, Matches matches) {
  orders.removeIf(matches);
  return orders;
}

// The orders with their line `itemId` set to `status` where `orderId` matches (every order when
// orderId is none).
OrderList withItemStatus(OrderList orders, const std::optional<QString>& orderId, const QString& itemId,
                         const QString& status) {
  return withChangedOrders(
      std::move(orders),
      [&](const Order& order) {
        if (orderId && order.id != *orderId) return false;
        return std::any_of(order.items.begin(), order.items.end(),
                           [&itemId](const OrderItem& item) { return item.id == itemId; });
      },
      [&](const Order& order) {
        QList<OrderItem> items = order.items;
        for (OrderItem& item : items) {
          if (item.id == itemId) item = item.copyWith(status);
        }
        return order.copyWith(std::nullopt, std::nullopt, std::move(items));
      });
}

}  // namespace

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref) {
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return QList<Order>{};
  if (!current.signedIn()) co_return QList<Order>{};
  const std::shared_ptr<OrdersRepository> repository = ref.read(ordersRepositoryProvider);
  const std::optional<QString> storeId = storeIdOf(current);
  if (!storeId) co_return QList<Order>{};
  co_return co_await repository->fetchActiveOrders(*storeId);
}

QCoro::Task<OrderList> LiveOrdersNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, liveOrdersProvider);
  (void)ref.watch(currentStaffProvider);
  ref.listen(storeEventsProvider, [this](const auto&, const platform::AsyncValue<WsEvent>& next) {
    if (next.isData()) platform::spawn(applyOrderEvent(next.value()), ordersTag);
  });
  ref.listen(storeSocketStateProvider,
             [this](const std::optional<WsConnectionState>& previous, const WsConnectionState& next) {
               if (next == WsConnectionState::connected && previous != WsConnectionState::connected) {
                 platform::spawn(reloadLiveOrders(), ordersTag);
               }
             });
  co_return co_await load_(ref);
}

OrderList LiveOrdersNotifier::currentList() const {
  const OrderList* held = state().valueOrNull();
  return held ? *held : OrderList{};
}

void LiveOrdersNotifier::storeList(OrderList orders) {
  // Only a held list is patched: over a first load that failed (or is still running) an event
  // would turn the error into an empty list; the error stays until a load lands.
  if (!state().hasValue()) return;
  setState(OrdersState::data(std::move(orders)));
}

QCoro::Task<> LiveOrdersNotifier::reloadLiveOrders() {
  const auto self = platform::guardOf(this);
  const bool held = state().hasValue();
  if (!held) setState(OrdersState::loading());
  OrdersState result = OrdersState::loading();
  try {
    OrderList orders = co_await load_(ref());
    result = OrdersState::data(std::move(orders));
  } catch (...) {
    result = OrdersState::failure(std::current_exception());
  }
  // A reload of an earlier build (another workplace, another sign-in) writes nothing.
  if (!self) co_return;
  if (result.hasError() && held) co_return;
  setState(std::move(result));
}

QCoro::Task<> LiveOrdersNotifier::addNewOrder(QString orderId) {
  const auto self = platform::guardOf(this);
  bool fetched = false;
  try {
    const Order order = co_await ref().read(ordersRepositoryProvider)->fetchOrder(orderId);
    if (!self) co_return;
    // It replaces every earlier copy of itself and goes first.
    OrderList orders = currentList();
    orders.removeIf([&orderId](const Order& held) { return held.id == orderId; });
    orders.prepend(order);
    storeList(std::move(orders));
    fetched = true;
  } catch (...) {
  }
  if (!self || fetched) co_return;
  co_await reloadLiveOrders();
}

QCoro::Task<> LiveOrdersNotifier::applyOrderEvent(WsEvent event) {
  bool ok = true;
  const std::optional<QString> orderId = eventText(event, "order_id", ok);
  // Read only once orderId is known to be there.
  const auto sameId = [&orderId](const Order& order) { return order.id == *orderId; };
  switch (event.type) {
    case WsEventType::newOrder:
      if (!ok || !orderId) co_return;
      co_await addNewOrder(*orderId);
      co_return;
    case WsEventType::orderStatusUpdated: {
      const std::optional<QString> status = eventText(event, "status", ok);
      const std::optional<QString> itemStatus = eventText(event, "item_status", ok);
      if (!ok || !orderId || !status) co_return;
      OrderList orders = withChangedOrders(currentList(), sameId, [&](const Order& order) {
        if (!itemStatus || itemStatus->isEmpty()) return order.copyWith(*status);
        QList<OrderItem> items = order.items;
        for (OrderItem& item : items) {
          if (item.status != QLatin1String("CANCELLED")) item = item.copyWith(*itemStatus);
        }
        return order.copyWith(*status, std::nullopt, std::move(items));
      });
      storeList(withoutOrders(std::move(orders), isClosedOrder));
      // Without "item_status" the lines may have changed in ways the event does not tell.
      if (!event.data.contains("item_status")) co_await reloadLiveOrders();
      co_return;
    }
    case WsEventType::orderItemStatusUpdated: {
      const std::optional<QString> itemId = eventText(event, "order_item_id", ok);
      const std::optional<QString> status = eventText(event, "status", ok);
      if (!ok || !orderId || !itemId || !status) co_return;
      storeList(withItemStatus(currentList(), orderId, *itemId, *status));
      co_return;
    }
    case WsEventType::orderCancelled: {
      if (!ok || !orderId) co_return;
      storeList(withoutOrders(currentList(), sameId));
      co_return;
    }
    case WsEventType::paymentStatusUpdated: {
      const std::optional<QString> paymentStatus = eventText(event, "payment_status", ok);
      if (!ok || !orderId || !paymentStatus) co_return;
      storeList(withChangedOrders(currentList(), sameId, [&paymentStatus](const Order& order) {
        return order.copyWith(std::nullopt, *paymentStatus);
      }));
      co_return;
    }
    default: co_return;
  }
}

QCoro::Task<> LiveOrdersNotifier::markItemReady(QString itemId, std::function<QCoro::Task<>()> waitForExit) {
  const auto self = platform::guardOf(this);
  co_await ref().read(ordersRepositoryProvider)->updateOrderItemStatus(itemId, QStringLiteral("READY"));
  if (!self) co_return;
  if (waitForExit) co_await waitForExit();
  if (!self) co_return;
  storeList(withItemStatus(currentList(), std::nullopt, itemId, QStringLiteral("READY")));
}

QCoro::Task<> LiveOrdersNotifier::setOrderStatus(QString orderId, QString status) {
  co_await ref().read(ordersRepositoryProvider)->updateOrderStatus(orderId, status);
}

QCoro::Task<> LiveOrdersNotifier::cancelLiveOrder(QString orderId, CancelOrderChoice choice) {
  co_await ref().read(ordersRepositoryProvider)->cancelOrder(orderId, choice);
}

const platform::AsyncNotifierProvider<LiveOrdersNotifier> liveOrdersProvider{
    {.name = QStringLiteral("liveOrdersProvider")}};

}  // namespace corvel
