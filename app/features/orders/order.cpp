#include "app/features/orders/order.h"

#include "app/core/json/json_reader.h"

namespace corvel {

OrderItem OrderItem::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("OrderItem"));
  OrderItem item;
  item.id = in.requiredText("id");
  item.quantity = in.integer("quantity", item.quantity);
  item.status = in.text("status", item.status);
  return item;
}

Order Order::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Order"));
  Order order;
  order.id = in.requiredText("id");
  order.status = in.text("status", order.status);
  order.paymentStatus = in.text("payment_status", order.paymentStatus);
  order.items = in.list("items", &OrderItem::fromJson);
  order.createdAt = in.requiredDateTime("created_at");
  return order;
}

}  // namespace corvel
