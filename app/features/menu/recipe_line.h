#pragma once
// The recipes of the menu: how much stock one serving of a dish or of an option consumes.

#include "app/features/inventory/stock_quantity.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

class JsonReader;

// "quantity_required" of a line: a JSON integer (in the signed 64-bit range) stays whole, any other
// number is a decimal one; missing or null gives the whole 0, another kind fails the read.
StockQuantity recipeQuantity(const JsonReader& in, const char* key);

struct DishRecipeLine {
  QString id;
  QString inventoryItemId;
  QString inventoryItemName;
  QString inventoryItemUnit;
  StockQuantity quantityRequired;  // per serving, of the kind sent (5 stays whole, 5.0 decimal)

  static DishRecipeLine fromJson(const nlohmann::json& json);
  friend bool operator==(const DishRecipeLine&, const DishRecipeLine&) = default;
};

struct OptionRecipeLine {
  QString id;
  QString inventoryItemId;  // empty for "PERCENT"
  QString inventoryItemName;
  QString inventoryItemUnit;
  StockQuantity quantityRequired;  // units per serving, or a percentage of the dish's own recipe, of the kind sent
  QString consumeMode = QStringLiteral("ABSOLUTE");  // "ABSOLUTE" or "PERCENT"

  // Reads "option_id" too (a text or absent) without keeping it.
  static OptionRecipeLine fromJson(const nlohmann::json& json);
  friend bool operator==(const OptionRecipeLine&, const OptionRecipeLine&) = default;
};

}  // namespace corvel
