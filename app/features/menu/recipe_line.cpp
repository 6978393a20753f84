/*
 * Reads the recipe lines of dishes and options from JSON. Both readers demand an id, take the
 * other texts with the reader's plain text call and leave the quantity to recipeQuantity, which
 * keeps integers and decimals apart.
 */
#include "app/features/menu/recipe_line.h"

#include "app/core/json/json_reader.h"

namespace corvel {

// The integer is tried first, so that 5 becomes a whole 5 and does not fall through to the decimal
// branch, where 5.0 and 0.25 end up.
StockQuantity recipeQuantity(const JsonReader& in, const char* key) {
  // An integer within the 64-bit range is whole; any other number is a decimal.
  if (const std::optional<qint64> whole = in.lenient().integer(key)) return StockQuantity::whole(*whole);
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
  // The fallback is the member's own initial value, so the default mode is written only in the
  // struct.
  line.consumeMode = in.text("consume_mode", line.consumeMode);
  return line;
}

}  // namespace corvel
