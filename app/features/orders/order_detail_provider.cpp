/*
 * Fetches one order through the repository and then patches the held copy from store events,
 * without another fetch. An event passes through applyOrderDetailEvent, which checks the order id
 * and that an order is held, then through patchedOrder, which builds a changed copy for setState.
 * The three write methods only await the repository and never touch the state themselves.
 */
#include "app/features/orders/order_detail_provider.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/orders/orders_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// The field as a text; none when it is missing or of another kind.
std::optional<QString> eventText(const WsEvent& event, const char* key) { return event.text(key); }

// The order after the event; none when the event changes nothing.
std::optional<Order> patchedOrder(const Order& order, const WsEvent& event) {
  switch (event.type) {
    case WsEventType::orderStatusUpdated: {
      const std::optional<QString> status = eventText(event, "status");
      if (!status) return std::nullopt;
      const std::optional<QString> itemStatus = itemStatusForOrderStatus(*status);
      // A status with no counterpart for the lines, such as PENDING, changes the order alone and
      // leaves its lines as they are.
      if (!itemStatus) return order.copyWith(*status);
      QList<OrderItem> items = order.items;
      for (OrderItem& item : items) {
        // A cancelled line stays cancelled when the order moves on: with the order going to READY,
        // lines PREPARING and CANCELLED become READY and CANCELLED.
        if (item.status != QLatin1String("CANCELLED")) item = item.copyWith(*itemStatus);
      }
      return order.copyWith(*status, std::nullopt, std::move(items));
    }
    case WsEventType::orderItemStatusUpdated: {
      const std::optional<QString> itemId = eventText(event, "order_item_id");
      const std::optional<QString> status = eventText(event, "status");
      if (!itemId || !status) return std::nullopt;
      QList<OrderItem> items = order.items;
      for (OrderItem& item : items) {
        // An id that matches no line still yields an order, with its lines unchanged, so the state
        // is set again all the same.
        if (item.id == *itemId) item = item.copyWith(*status);
      }
      return order.copyWith(std::nullopt, std::nullopt, std::move(items));
    }
    case WsEventType::paymentStatusUpdated: {
      const std::optional<QString> paymentStatus = eventText(event, "payment_status");
      if (!paymentStatus) return std::nullopt;
      return order.copyWith(std::nullopt, *paymentStatus);
    }
    default: return std::nullopt;
  }
}

}  // namespace

// Also decides for patchedOrder whether the lines follow the order: none means they keep their own
// statuses.
std::optional<QString> itemStatusForOrderStatus(const QString& orderStatus) {
  if (orderStatus == QLatin1String("PREPARING")) return QStringLiteral("PREPARING");
  if (orderStatus == QLatin1String("READY") || orderStatus == QLatin1String("COMPLETED")) {
    return QStringLiteral("READY");
  }
  if (orderStatus == QLatin1String("CANCELLED")) return QStringLiteral("CANCELLED");
  return std::nullopt;
}

QCoro::Task<Order> OrderDetailNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, orderDetailProvider(orderId_));
  // Registered before the fetch is awaited, so events that arrive during a reload can still patch
  // the order on show. The events' own loading and error states carry nothing to apply and are
  // skipped.
  ref.listen(storeEventsProvider, [this](const auto&, const platform::AsyncValue<WsEvent>& next) {
    if (next.isData()) applyOrderDetailEvent(next.value());
  });
  // The local shared pointer keeps the repository alive while the coroutine is suspended in the
  // fetch.
  const std::shared_ptr<OrdersRepository> repository = ref.read(ordersRepositoryProvider);
  co_return co_await repository->fetchOrder(orderId_);
}

QCoro::Task<> OrderDetailNotifier::cancel(CancelOrderChoice choice) {
  co_await ref().read(ordersRepositoryProvider)->cancelOrder(orderId_, std::move(choice));
}

QCoro::Task<> OrderDetailNotifier::setStatus(QString status) {
  co_await ref().read(ordersRepositoryProvider)->updateOrderStatus(orderId_, std::move(status));
}

QCoro::Task<> OrderDetailNotifier::setItemStatus(QString itemId, QString status) {
  co_await ref().read(ordersRepositoryProvider)->updateOrderItemStatus(std::move(itemId), std::move(status));
}

void OrderDetailNotifier::applyOrderDetailEvent(const WsEvent& event) {
  // The left side is an optional, and an empty one equals no id, so an event without a readable
  // order id is dropped here too.
  if (eventText(event, "order_id") != orderId_) return;
  const platform::AsyncValue<Order>& current = state();
  const Order* held = current.valueOrNull();
  if (!held) return;
  std::optional<Order> patched = patchedOrder(*held, event);
  if (!patched) return;
  // During a reload the patched order shows until the fetched one replaces it.
  platform::AsyncValue<Order> next = platform::AsyncValue<Order>::data(std::move(*patched));
  setState(current.isLoading() ? next.asLoading() : std::move(next));
}

const platform::AsyncNotifierProviderFamily<OrderDetailNotifier, QString> orderDetailProvider{
    {.name = QStringLiteral("orderDetailProvider")}};

}  // namespace corvel
