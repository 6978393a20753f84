#include "app/features/menu/recipe_line.h"

#include "app/core/json/json_reader.h"

#include <cstdint>
#include <limits>

namespace corvel {

StockQuantity recipeQuantity(const JsonReader& in, const char* key) {
  const nlohmann::json* value = in.find(key);
  const bool whole = value && value->is_number_integer() &&
                     (!value->is_number_unsigned() ||
                      value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()));
  if (whole) return StockQuantity::whole(value->get<qint64>());
  const std::optional<double> real = in.optionalReal(key);
  return real ? StockQuantity::decimal(*real) : StockQuantity();
}

DishRecipeLine DishRecipeLine::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("DishRecipeLine"));
  DishRecipeLine line;
  line.id = in.requiredText("id");
  line.inventoryItemId = in.text("inventory_item_id");
  line.inventoryItemName = in.text("inventory_item_name");
  line.inventoryItemUnit = in.text("inventory_item_unit");
  line.quantityRequired = recipeQuantity(in, "quantity_required");
  return line;
}

OptionRecipeLine OptionRecipeLine::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("OptionRecipeLine"));
  OptionRecipeLine line;
  line.id = in.requiredText("id");
  (void)in.optionalText("option_id");
  line.inventoryItemId = in.text("inventory_item_id");
  line.inventoryItemName = in.text("inventory_item_name");
  line.inventoryItemUnit = in.text("inventory_item_unit");
  line.quantityRequired = recipeQuantity(in, "quantity_required");
  line.consumeMode = in.text("consume_mode", line.consumeMode);
  return line;
}

}  // namespace corvel
