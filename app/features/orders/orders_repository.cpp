#include "app/features/orders/orders_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_list_items.h"
#include "app/core/json/json_reader.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/path_segment.h"
#include "platform/async/freed_memory.h"
#include "platform/async/off_thread.h"

#include <QCoroFuture>
#include <QHash>

namespace corvel {

using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace {

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json statusBody(const QString& status) { return nlohmann::json{{"status", status.toStdString()}}; }

// A reply of this many order lines or more is read on a worker thread: the window keeps
// answering while the lines are read.
constexpr std::size_t offThreadOrderLines = 500;

// A list reply of this many bytes or more is read on a worker thread.
constexpr qsizetype offThreadReplyBytes = 256 * 1024;

// A GET whose reply body comes as it came, for the lean readings below.
HttpRequest undecodedGet(QString path, platform::http::QueryItems query = {}) {
  HttpRequest request;
  request.method = QByteArrayLiteral("GET");
  request.path = std::move(path);
  request.query = std::move(query);
  request.undecodedBody = true;
  return request;
}

// The orders of the items, each read alone or taken from `held`; none when the decoder does not take
// an item after all (the full reading then tells why).
std::optional<OrderList> readOrderItems(const QList<QByteArrayView>& items, const OrderList& held) {
  QHash<OrderSource, qsizetype> heldAt;
  heldAt.reserve(held.size());
  for (qsizetype i = 0; i < held.size(); ++i) {
    if (held.sourceAt(i).isKnown()) heldAt.insert(held.sourceAt(i), i);
  }
  OrderList orders;
  orders.reserve(items.size());
  for (const QByteArrayView item : items) {
    const OrderSource source = OrderSource::of(item);
    if (const auto found = heldAt.constFind(source); found != heldAt.cend()) {
      orders.appendFrom(held, *found);
      continue;
    }
    std::optional<Order> order = Order::fromJsonText(item);
    if (!order) return std::nullopt;
    orders.append(std::move(*order), source);
  }
  return orders;
}

// The reply's reading, its undecodable body the bad reply that the client makes of one.
template <typename Result>
Result readReply(const HttpResponse& reply, Result (*read)(const QByteArray&, const OrderList&),
                 const OrderList& held) {
  try {
    return read(reply.bytes, held);
  } catch (const platform::http::UndecodableBody& error) {
    throw platform::http::undecodableReply(reply, error);
  }
}

QList<Order> readOrdersInRange(const QByteArray& bytes, const OrderList&) { return readOrdersInRangeReply(bytes); }

// Not a coroutine: the reading work is made outside any coroutine frame. The reply's bytes go
// with the work and are freed on the worker. A reply this large leaves megabytes freed behind it
// (its copies on the way here, the documents of its orders), which the heap would keep: they are
// handed back to the system once the orders are read.
template <typename Result>
QFuture<Result> readReplyOffThread(HttpResponse reply, Result (*read)(const QByteArray&, const OrderList&),
                                   OrderList held) {
  return platform::runOffThread([reply = std::move(reply), read, held = std::move(held)]() mutable {
    Result result = readReply(reply, read, held);
    reply.bytes = QByteArray();
    held = OrderList();
    platform::returnFreedMemory();
    return result;
  });
}

std::size_t linesOfOrder(const nlohmann::json& order) {
  const LenientJsonReader items = LenientJsonReader(order).at("items");
  return items.isList() ? items.value().size() : 0;
}

// Not a coroutine: the reading work is made outside any coroutine frame.
template <typename Result>
QFuture<Result> readOffThread(nlohmann::json body, Result (*read)(const nlohmann::json&)) {
  return platform::runOffThread([body = std::move(body), read]() mutable {
    Result result = read(body);
    // The document goes before the result is handed over, not after, when the worker lets go of
    // this work: by the time the caller has the orders, the memory it held is free.
    body = nlohmann::json();
    return result;
  });
}

}  // namespace

QList<Order> parseActiveOrdersReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("active orders reply"), &Order::fromJson, false);
}

QList<Order> parseOrdersInRangeReply(const nlohmann::json& body) {
  return JsonReader(body, QStringLiteral("orders reply")).list("orders", &Order::fromJson);
}

OrderList readActiveOrdersReply(const QByteArray& bytes, const OrderList& held) {
  if (const std::optional<QList<QByteArrayView>> items = jsonListItems(bytes)) {
    if (std::optional<OrderList> orders = readOrderItems(*items, held)) return std::move(*orders);
  }
  return OrderList(parseActiveOrdersReply(platform::http::decodeBody(bytes)));
}

QList<Order> readOrdersInRangeReply(const QByteArray& bytes) {
  if (const std::optional<QList<QByteArrayView>> items = jsonListItemsAt(bytes, "orders")) {
    if (const std::optional<OrderList> orders = readOrderItems(*items, {})) return {orders->begin(), orders->end()};
  }
  return parseOrdersInRangeReply(platform::http::decodeBody(bytes));
}

QCoro::Task<OrderList> HttpOrdersRepository::fetchActiveOrders(QString storeId, OrderList held) {
  HttpResponse reply = co_await client_.fetch(undecodedGet(storePath(storeId, QStringLiteral("/orders/pending"))));
  if (reply.bytes.size() < offThreadReplyBytes) co_return readReply(reply, &readActiveOrdersReply, held);
  QFuture<OrderList> reading = readReplyOffThread(std::move(reply), &readActiveOrdersReply, std::move(held));
  co_return co_await reading;
}

QCoro::Task<QList<Order>> HttpOrdersRepository::fetchOrdersInRange(QString storeId, QString from, QString to) {
  platform::http::QueryItems query;
  if (!from.isEmpty()) query.push_back({QStringLiteral("from"), from});
  if (!to.isEmpty()) query.push_back({QStringLiteral("to"), to});
  HttpResponse reply =
      co_await client_.fetch(undecodedGet(storePath(storeId, QStringLiteral("/orders")), std::move(query)));
  if (reply.bytes.size() < offThreadReplyBytes) co_return readReply(reply, &readOrdersInRange, {});
  QFuture<QList<Order>> reading = readReplyOffThread(std::move(reply), &readOrdersInRange, {});
  co_return co_await reading;
}

QCoro::Task<Order> HttpOrdersRepository::fetchOrder(QString orderId) {
  HttpResponse reply = co_await client_.get(QStringLiteral("/orders/") + pathSegment(orderId));
  if (linesOfOrder(reply.body) < offThreadOrderLines) co_return Order::fromJson(reply.body);
  QFuture<Order> reading = readOffThread(std::move(reply.body), &Order::fromJson);
  co_return co_await reading;
}

QCoro::Task<> HttpOrdersRepository::cancelOrder(QString orderId, CancelOrderChoice choice) {
  (void)co_await client_.post(QStringLiteral("/orders/") + pathSegment(orderId) + QStringLiteral("/cancel"),
                              choice.toJson());
}

QCoro::Task<> HttpOrdersRepository::updateOrderStatus(QString orderId, QString status) {
  (void)co_await client_.patch(QStringLiteral("/orders/") + pathSegment(orderId) + QStringLiteral("/status"),
                               statusBody(status));
}

QCoro::Task<> HttpOrdersRepository::updateOrderItemStatus(QString itemId, QString status) {
  (void)co_await client_.patch(QStringLiteral("/order-items/") + pathSegment(itemId) + QStringLiteral("/status"),
                               statusBody(status));
}

}  // namespace corvel
