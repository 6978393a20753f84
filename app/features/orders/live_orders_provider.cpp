#include "app/features/orders/live_orders_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/orders/orders_repository.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>
#include <optional>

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

// The order with its lines `itemId` set to `status`; none when it has no such line.
std::optional<Order> withLineStatus(const Order& order, const QString& itemId, const QString& status) {
  if (std::none_of(order.items.begin(), order.items.end(), [&itemId](const OrderItem& item) { return item.id == itemId; }))
    return std::nullopt;
  QList<OrderItem> items = order.items;
  for (OrderItem& item : items) {
    if (item.id == itemId) item = item.copyWith(status);
  }
  return order.copyWith(std::nullopt, std::nullopt, std::move(items));
}

QCoro::Task<OrderList> loadWhole(WholeLiveOrdersLoad load, platform::Ref ref) { co_return OrderList(co_await load(ref)); }

// The list of a load, or none when it failed.
QCoro::Task<std::optional<OrderList>> listOf(platform::SharedTask<OrderList> load) {
  try {
    co_return co_await load.wait();
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

LiveOrdersNotifier::LiveOrdersNotifier(WholeLiveOrdersLoad load)
    : load_([load = std::move(load)](platform::Ref ref, const OrderList&) { return loadWhole(load, ref); }) {}

QCoro::Task<OrderList> loadLiveOrders(platform::Ref ref, OrderList held) {
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return OrderList{};
  if (!current.signedIn()) co_return OrderList{};
  const std::shared_ptr<OrdersRepository> repository = ref.read(ordersRepositoryProvider);
  const std::optional<QString> storeId = storeIdOf(current);
  if (!storeId) co_return OrderList{};
  co_return co_await repository->fetchActiveOrders(*storeId, std::move(held));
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
  firstLoad_ = platform::SharedTask<OrderList>(load_(ref, OrderList{}));
  co_return co_await firstLoad_.wait();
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

template <typename Change>
void LiveOrdersNotifier::changeOrder(const QString& orderId, Change change) {
  OrderList orders = currentList();
  const std::optional<qsizetype> place = places_.find(orders, orderId);
  if (!place) return;
  std::optional<Order> changed = change(orders.at(*place));
  if (!changed) return;
  if (isClosedOrder(*changed)) {
    orders.removeAt(*place);
    places_.removed(orders, orderId);
  } else {
    orders.replace(*place, std::move(*changed));
    places_.replaced(orders);
  }
  storeList(std::move(orders));
}

void LiveOrdersNotifier::removeOrder(const QString& orderId) {
  OrderList orders = currentList();
  const std::optional<qsizetype> place = places_.find(orders, orderId);
  if (!place) return;
  orders.removeAt(*place);
  places_.removed(orders, orderId);
  storeList(std::move(orders));
}

QCoro::Task<> LiveOrdersNotifier::reloadLiveOrders() {
  if (reloading_.isValid() && !reloading_.isFinished()) {
    reloadAsked_ = true;
  } else {
    reloadAsked_ = false;
    reloading_ = platform::SharedTask<>(reloadWhileAsked());
  }
  // Copied: a later ask may start another run meanwhile.
  const platform::SharedTask<> run = reloading_;
  co_await run.wait();
}

QCoro::Task<> LiveOrdersNotifier::reloadWhileAsked() {
  const auto self = platform::guardOf(this);
  co_await reloadOnce();
  while (self && reloadAsked_) {
    reloadAsked_ = false;
    co_await reloadOnce();
  }
}

QCoro::Task<> LiveOrdersNotifier::reloadOnce() {
  const auto self = platform::guardOf(this);
  bool held = state().hasValue();
  if (!held) setState(OrdersState::loading());
  OrdersState result = OrdersState::loading();
  bool samePlaces = false;
  try {
    OrderList from = currentList();
    // Asked for while the first load runs (the socket connected meanwhile): it starts once that
    // one has its list, from that list, so that the orders it brings back as they were are not
    // read a second time, and the first load's older list never lands after it.
    if (!held && firstLoad_.isValid() && !firstLoad_.isFinished()) {
      std::optional<OrderList> first = co_await listOf(firstLoad_);
      if (!self) co_return;
      held = first.has_value();
      if (first) from = std::move(*first);
    }
    const OrderList fetched = co_await load_(ref(), from);
    if (!self) co_return;
    result = OrdersState::data(sharingHeld(fetched, samePlaces));
  } catch (...) {
    result = OrdersState::failure(std::current_exception());
  }
  // A reload of an earlier build (another workplace, another sign-in) writes nothing.
  if (!self) co_return;
  if (result.hasError() && held) co_return;
  const OrderList before = currentList();
  setState(std::move(result));
  // Orders that stayed in their places keep the places' index: an event after the reload finds
  // its order without indexing the list again.
  if (samePlaces) places_.carried(before, currentList());
}

OrderList LiveOrdersNotifier::sharingHeld(const OrderList& fetched, bool& samePlaces) {
  const OrderList held = currentList();
  OrderList orders;
  orders.reserve(fetched.size());
  bool unchanged = fetched.size() == held.size();
  samePlaces = unchanged;
  for (qsizetype i = 0; i < fetched.size(); ++i) {
    // Most orders come back as the held ones, in their places: those cost a pointer each.
    if (i < held.size() && fetched.sharesOrder(i, held, i)) {
      orders.appendFrom(fetched, i);
      continue;
    }
    const std::optional<qsizetype> place = places_.find(held, fetched.at(i).id);
    // The reading already gave the held order for a text as before; an order an event changed
    // since it was read is compared field by field.
    if (place && held.sameOrder(*place, fetched, i)) {
      orders.appendFrom(held, *place, fetched.sourceAt(i));
      unchanged = unchanged && *place == i;
    } else {
      orders.appendFrom(fetched, i);
      unchanged = false;
    }
    samePlaces = samePlaces && held.at(i).id == fetched.at(i).id;
  }
  return unchanged ? held : orders;
}

QCoro::Task<> LiveOrdersNotifier::addNewOrder(QString orderId) {
  const auto self = platform::guardOf(this);
  bool fetched = false;
  try {
    const Order order = co_await ref().read(ordersRepositoryProvider)->fetchOrder(orderId);
    if (!self) co_return;
    // It replaces an earlier copy of itself and goes first.
    OrderList orders = currentList();
    if (const std::optional<qsizetype> place = places_.find(orders, orderId)) {
      orders.removeAt(*place);
      places_.removed(orders, orderId);
    }
    orders.prepend(order);
    places_.prepended(orders);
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
  switch (event.type) {
    case WsEventType::newOrder:
      if (!ok || !orderId) co_return;
      co_await addNewOrder(*orderId);
      co_return;
    case WsEventType::orderStatusUpdated: {
      const std::optional<QString> status = eventText(event, "status", ok);
      const std::optional<QString> itemStatus = eventText(event, "item_status", ok);
      if (!ok || !orderId || !status) co_return;
      changeOrder(*orderId, [&](const Order& order) -> std::optional<Order> {
        if (!itemStatus || itemStatus->isEmpty()) return order.copyWith(*status);
        QList<OrderItem> items = order.items;
        for (OrderItem& item : items) {
          if (item.status != QLatin1String("CANCELLED")) item = item.copyWith(*itemStatus);
        }
        return order.copyWith(*status, std::nullopt, std::move(items));
      });
      // Without "item_status" the lines may have changed in ways the event does not tell.
      if (!event.data.contains("item_status")) co_await reloadLiveOrders();
      co_return;
    }
    case WsEventType::orderItemStatusUpdated: {
      const std::optional<QString> itemId = eventText(event, "order_item_id", ok);
      const std::optional<QString> status = eventText(event, "status", ok);
      if (!ok || !orderId || !itemId || !status) co_return;
      changeOrder(*orderId, [&](const Order& order) { return withLineStatus(order, *itemId, *status); });
      co_return;
    }
    case WsEventType::orderCancelled: {
      if (!ok || !orderId) co_return;
      removeOrder(*orderId);
      co_return;
    }
    case WsEventType::paymentStatusUpdated: {
      const std::optional<QString> paymentStatus = eventText(event, "payment_status", ok);
      if (!ok || !orderId || !paymentStatus) co_return;
      changeOrder(*orderId, [&paymentStatus](const Order& order) -> std::optional<Order> {
        return order.copyWith(std::nullopt, *paymentStatus);
      });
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
  // Which order holds the line is not told: each is asked.
  OrderList orders = currentList();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    if (std::optional<Order> changed = withLineStatus(orders.at(i), itemId, QStringLiteral("READY"))) {
      orders.replace(i, std::move(*changed));
    }
  }
  places_.replaced(orders);
  storeList(std::move(orders));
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
