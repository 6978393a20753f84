#pragma once
// The client of the store's orders. OrdersRepository is the interface its users hold (tests put a
// fake in); HttpOrdersRepository sends each call as one request on the app's ApiClient. A reply of
// the wrong shape fails the call with a JsonFormatError; no partial list is returned. An error
// reply reaches the caller as the HttpError it is. Ids go into paths as one percent-encoded
// segment each.

#include "app/core/net/api_client.h"
#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class OrdersRepository {
 public:
  virtual ~OrdersRepository() = default;

  // GET "/stores/{storeId}/orders/pending", no body; the reply is a list of orders. An order whose
  // text is the one an order of `held` was read from is that held order (see readActiveOrdersReply).
  [[nodiscard]] virtual QCoro::Task<OrderList> fetchActiveOrders(QString storeId, OrderList held = {}) = 0;
  // GET "/stores/{storeId}/orders" with the query "from" and "to", each only when not empty; the
  // reply is {"orders": [orders]}.
  [[nodiscard]] virtual QCoro::Task<QList<Order>> fetchOrdersInRange(QString storeId, QString from, QString to) = 0;
  // GET "/orders/{orderId}"; the reply is one order object.
  [[nodiscard]] virtual QCoro::Task<Order> fetchOrder(QString orderId) = 0;
  // POST "/orders/{orderId}/cancel" with the choice's JSON ("reason_code", and "reason" when the
  // trimmed note is not empty).
  [[nodiscard]] virtual QCoro::Task<> cancelOrder(QString orderId, CancelOrderChoice choice) = 0;
  // PATCH "/orders/{orderId}/status" with {"status": status}.
  [[nodiscard]] virtual QCoro::Task<> updateOrderStatus(QString orderId, QString status) = 0;
  // PATCH "/order-items/{itemId}/status" with {"status": status}.
  [[nodiscard]] virtual QCoro::Task<> updateOrderItemStatus(QString itemId, QString status) = 0;
};

class HttpOrdersRepository final : public OrdersRepository {
 public:
  explicit HttpOrdersRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<OrderList> fetchActiveOrders(QString storeId, OrderList held = {}) override;
  [[nodiscard]] QCoro::Task<QList<Order>> fetchOrdersInRange(QString storeId, QString from, QString to) override;
  [[nodiscard]] QCoro::Task<Order> fetchOrder(QString orderId) override;
  [[nodiscard]] QCoro::Task<> cancelOrder(QString orderId, CancelOrderChoice choice) override;
  [[nodiscard]] QCoro::Task<> updateOrderStatus(QString orderId, QString status) override;
  [[nodiscard]] QCoro::Task<> updateOrderItemStatus(QString itemId, QString status) override;

 private:
  ApiClient client_;
};

// The orders of an active-orders reply: the body must be a list of order objects.
QList<Order> parseActiveOrdersReply(const nlohmann::json& body);
// The orders of a range reply: the body must be an object; a missing "orders" is the empty list.
QList<Order> parseOrdersInRangeReply(const nlohmann::json& body);

// The same readings of a reply's bytes as they came, with the very result and error of decoding
// them (decodeBody, which throws UndecodableBody) and reading that, but without a document of the
// whole reply: each order is read from its own text. An order whose text is the one an order of
// `held` was read from is that held order, shared and not read again; the others keep their texts'
// sources for the next reading.
OrderList readActiveOrdersReply(const QByteArray& bytes, const OrderList& held = {});
QList<Order> readOrdersInRangeReply(const QByteArray& bytes);

}  // namespace corvel
