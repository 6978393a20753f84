/*
 * Reads orders, their lines and options from JSON and makes changed copies of them. The field
 * mapping is written once, in templates over the reader type: readOrder calls readItem for each
 * line, which calls readOption for each option, passing the same kind of reader down. fromJson
 * runs them over a decoded document and fromJsonText over the raw text, so a field added to a
 * template reaches both ways of reading.
 */
#include "app/features/orders/order.h"

#include "app/core/json/json_reader.h"
#include "app/core/json/json_text_reader.h"

namespace corvel {
namespace {

// A text that is empty counts as none.
template <typename In>
std::optional<QString> nonEmptyText(const In& in, const char* key) {
  std::optional<QString> text = in.optionalText(key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

// The models' readings, one for every reader (JsonReader over a document, JsonTextReader over a
// text): `In` is the reader.
template <typename In>
OrderItemOption readOption(const In& in) {
  (void)in.optionalText(in.find("option_id") ? "option_id" : "id");
  (void)in.optionalInteger("price_delta");
  OrderItemOption option;
  option.name = in.find("option_name") ? in.sharedText("option_name") : in.sharedText("name");
  return option;
}

template <typename In>
OrderItem readItem(const In& in) {
  OrderItem item;
  item.id = in.requiredText("id");
  item.menuItemId = in.sharedText("menu_item_id");
  // find picks the key first, then the picked key alone gives the value: with an item_name of
  // "Tea" and a name of "Green tea" the line is called "Tea".
  item.name = in.find("item_name") ? in.sharedText("item_name") : in.sharedText("name");
  // The field's own initial value is handed in as the fallback, so the default of 1 is kept in the
  // struct alone; the status below does the same.
  item.quantity = in.integer("quantity", item.quantity);
  item.price = in.find("item_price") ? in.money("item_price") : in.money("price");
  item.status = in.sharedText("status", item.status);
  item.note = in.optionalText("note");
  item.options = in.list("options", [](const auto& option) {
    return readOption(In(option, QStringLiteral("OrderItemOption")));
  });
  return item;
}

template <typename In>
Order readOrder(const In& in) {
  Order order;
  order.id = in.requiredText("id");
  // The id has to be read before this, since it stands in for a missing number: an order with id
  // "A7" and no order_number gets "A7" as its orderNumber.
  order.orderNumber = in.find("order_number") ? in.textForm("order_number") : order.id;
  if (in.find("table_number")) order.tableNumber = in.textForm("table_number");
  order.tableId = in.optionalSharedText("table_id");
  order.sessionId = in.optionalSharedText("session_id");
  order.status = in.sharedText("status", order.status);
  order.paymentStatus = in.sharedText("payment_status", order.paymentStatus);
  order.totalAmount = in.money("total_amount");
  order.shippingFee = in.money("shipping_fee");
  order.isRemote = in.boolean("is_remote");
  // Dropping empty texts here means that a customer name or phone that is set has something to
  // show.
  order.customerName = nonEmptyText(in, "customer_name");
  order.customerPhone = nonEmptyText(in, "customer_phone");
  order.customerLat = in.optionalReal("customer_lat");
  order.customerLng = in.optionalReal("customer_lng");
  order.items = in.list("items", [](const auto& item) { return readItem(In(item, QStringLiteral("OrderItem"))); });
  order.createdAt = in.requiredDateTime("created_at");
  order.cancelReasonCode = in.text("cancel_reason_code");
  order.cancelReason = in.text("cancel_reason");
  order.processedBy = in.text("processed_by");
  order.paymentMethod = in.sharedText("payment_method");
  order.subtotal = in.truncatedInteger("subtotal");
  order.discountAmount = in.truncatedInteger("discount_amount");
  order.note = in.text("note");
  order.zaloVerifiedId = in.optionalText("zalo_verified_id");
  order.zaloVerifiedName = in.optionalText("zalo_verified_name");
  return order;
}

}  // namespace

OrderItemOption OrderItemOption::fromJson(const nlohmann::json& json) {
  return readOption(JsonReader(json, QStringLiteral("OrderItemOption")));
}

OrderItem OrderItem::fromJson(const nlohmann::json& json) { return readItem(JsonReader(json, QStringLiteral("OrderItem"))); }

OrderItem OrderItem::copyWith(std::optional<QString> status) const {
  OrderItem copy = *this;
  if (status) copy.status = std::move(*status);
  return copy;
}

Order Order::fromJson(const nlohmann::json& json) { return readOrder(JsonReader(json, QStringLiteral("Order"))); }

// Both readings are handed over, the one on the text and the one on a decoded document. They agree
// on the fields because each runs readOrder.
std::optional<Order> Order::fromJsonText(QByteArrayView text) {
  return readJsonText(text, QStringLiteral("Order"), &readOrder<JsonTextReader>, &Order::fromJson);
}

// An argument left out keeps the field, while one that is set replaces it whole: an empty list for
// items removes the lines, and std::nullopt keeps them.
Order Order::copyWith(std::optional<QString> status, std::optional<QString> paymentStatus,
                      std::optional<QList<OrderItem>> items) const {
  Order copy = *this;
  if (status) copy.status = std::move(*status);
  if (paymentStatus) copy.paymentStatus = std::move(*paymentStatus);
  if (items) copy.items = std::move(*items);
  return copy;
}

}  // namespace corvel
