/*
 * Reads a stock item from JSON and judges whether it is running low.
 */
#include "app/features/inventory/inventory_item.h"

#include "app/core/json/json_reader.h"

namespace corvel {

InventoryItem InventoryItem::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("InventoryItem"));
  InventoryItem item;
  item.id = in.requiredText("id");
  item.name = in.text("name");
  item.unit = in.text("unit");
  item.currentQuantity = in.real("current_quantity");
  item.minQuantity = in.real("min_quantity");
  item.level = in.optionalText("level");
  item.daysLeft = in.optionalReal("days_left");
  (void)in.optionalText("status");
  (void)in.optionalReal("daily_rate");
  return item;
}

bool isLowStock(const InventoryItem& item) {
  // Reaching the minimum is enough: 5 with a minimum of 5 is low.
  if (!item.level) return item.currentQuantity <= item.minQuantity;
  // A level outweighs the quantities, so an item marked OVERSTOCK is not low even at quantity 0.
  return *item.level == QLatin1String("OUT") || *item.level == QLatin1String("CRITICAL") ||
         *item.level == QLatin1String("LOW");
}

}  // namespace corvel
