#include "app/features/orders/orders_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/net/path_segment.h"

namespace corvel {

using platform::http::HttpResponse;

namespace {

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json statusBody(const QString& status) { return nlohmann::json{{"status", status.toStdString()}}; }

}  // namespace

QList<Order> parseActiveOrdersReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("active orders reply"), &Order::fromJson, false);
}

QList<Order> parseOrdersInRangeReply(const nlohmann::json& body) {
  return JsonReader(body, QStringLiteral("orders reply")).list("orders", &Order::fromJson);
}

QCoro::Task<QList<Order>> HttpOrdersRepository::fetchActiveOrders(QString storeId) {
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/orders/pending")));
  co_return parseActiveOrdersReply(reply.body);
}

QCoro::Task<QList<Order>> HttpOrdersRepository::fetchOrdersInRange(QString storeId, QString from, QString to) {
  platform::http::QueryItems query;
  if (!from.isEmpty()) query.push_back({QStringLiteral("from"), from});
  if (!to.isEmpty()) query.push_back({QStringLiteral("to"), to});
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/orders")), std::move(query));
  co_return parseOrdersInRangeReply(reply.body);
}

QCoro::Task<Order> HttpOrdersRepository::fetchOrder(QString orderId) {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/orders/") + pathSegment(orderId));
  co_return Order::fromJson(reply.body);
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

std::shared_ptr<OrdersRepository> buildOrdersRepository(platform::Ref ref) {
  return std::make_shared<HttpOrdersRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<OrdersRepository>> ordersRepositoryProvider{
    buildOrdersRepository, {.name = QStringLiteral("ordersRepositoryProvider")}};

}  // namespace corvel
