#include "app/features/orders/orders_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/path_segment.h"
#include "platform/async/off_thread.h"

#include <QCoroFuture>

namespace corvel {

using platform::http::HttpResponse;

namespace {

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json statusBody(const QString& status) { return nlohmann::json{{"status", status.toStdString()}}; }

// A reply of this many order lines or more is read on a worker thread: the window keeps
// answering while the lines are read.
constexpr std::size_t offThreadOrderLines = 500;

std::size_t linesOfOrder(const nlohmann::json& order) {
  const LenientJsonReader items = LenientJsonReader(order).at("items");
  return items.isList() ? items.value().size() : 0;
}

std::size_t linesOfOrders(const nlohmann::json& orders) {
  std::size_t lines = 0;
  if (LenientJsonReader(orders).isList()) {
    for (const nlohmann::json& order : orders) lines += linesOfOrder(order);
  }
  return lines;
}

const nlohmann::json& ordersOfRange(const nlohmann::json& body) { return LenientJsonReader(body).at("orders").value(); }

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

QCoro::Task<QList<Order>> HttpOrdersRepository::fetchActiveOrders(QString storeId) {
  HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/orders/pending")));
  if (linesOfOrders(reply.body) < offThreadOrderLines) co_return parseActiveOrdersReply(reply.body);
  QFuture<QList<Order>> reading = readOffThread(std::move(reply.body), &parseActiveOrdersReply);
  co_return co_await reading;
}

QCoro::Task<QList<Order>> HttpOrdersRepository::fetchOrdersInRange(QString storeId, QString from, QString to) {
  platform::http::QueryItems query;
  if (!from.isEmpty()) query.push_back({QStringLiteral("from"), from});
  if (!to.isEmpty()) query.push_back({QStringLiteral("to"), to});
  HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/orders")), std::move(query));
  if (linesOfOrders(ordersOfRange(reply.body)) < offThreadOrderLines) co_return parseOrdersInRangeReply(reply.body);
  QFuture<QList<Order>> reading = readOffThread(std::move(reply.body), &parseOrdersInRangeReply);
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
