/*
 * Turns the service's JSON into deliveries, their lines and the reply of marking one delivered.
 * Each fromJson wraps its object in a JsonReader that carries the type's name, then reads key by
 * key; a delivery reads its lines by handing DeliveryItem::fromJson to the list read.
 */
#include "app/features/deliveries/delivery.h"

#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {
namespace {

// A missing or null list gives no texts. Elements are read leniently, so an option need not be a
// string, and they keep the order of the JSON.
QStringList optionTexts(const JsonReader& in) {
  QStringList texts;
  const nlohmann::json* options = in.optionalList("options");
  if (!options) return texts;
  for (const nlohmann::json& option : *options) texts.push_back(LenientJsonReader(option).textForm());
  return texts;
}

}  // namespace

DeliveryItem DeliveryItem::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("DeliveryItem"));
  return DeliveryItem{.name = in.text("name"),
                      .quantity = in.truncatedInteger("quantity"),
                      .note = in.text("note"),
                      .options = optionTexts(in)};
}

Delivery Delivery::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Delivery"));
  (void)in.optionalReal("shipping_fee");
  (void)in.optionalText("delivery_staff_id");
  (void)in.optionalText("delivery_staff_name");
  (void)in.tolerantDateTime("delivery_claimed_at");
  // The discarded reads above run first, so they can fail before "order_id" is looked at. The
  // designated initializers must follow the order in which Delivery declares its fields, and
  // distanceKm comes from a key with a different name.
  return Delivery{.orderId = in.requiredText("order_id"),
                  .orderNumber = in.truncatedInteger("order_number"),
                  .status = in.text("status"),
                  .paymentStatus = in.text("payment_status"),
                  .totalAmount = in.truncatedInteger("total_amount"),
                  .customerName = in.text("customer_name"),
                  .customerPhone = in.text("customer_phone"),
                  .customerLat = in.optionalReal("customer_lat"),
                  .customerLng = in.optionalReal("customer_lng"),
                  .note = in.text("note"),
                  .deliveredAt = in.tolerantDateTime("delivered_at"),
                  .items = in.list("items", &DeliveryItem::fromJson),
                  .distanceKm = in.optionalReal("shipping_distance_km"),
                  .contactHidden = in.boolean("contact_hidden")};
}

DeliveryResult DeliveryResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("DeliveryResult"));
  (void)in.optionalText("order_id");
  (void)in.optionalReal("collected");
  (void)in.optionalText("method");
  (void)in.find("replayed");
  // The reads above matter only for the failures they can raise; there is no field to fill.
  return {};
}

}  // namespace corvel
