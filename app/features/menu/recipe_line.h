#pragma once
// The recipes of the menu: how much stock one serving of a dish or of an option consumes.

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct DishRecipeLine {
  QString id;
  QString inventoryItemId;
  QString inventoryItemName;
  QString inventoryItemUnit;
  double quantityRequired = 0;  // as sent

  static DishRecipeLine fromJson(const nlohmann::json& json);
  friend bool operator==(const DishRecipeLine&, const DishRecipeLine&) = default;
};

struct OptionRecipeLine {
  QString id;
  QString inventoryItemId;  // empty for "PERCENT"
  QString inventoryItemName;
  QString inventoryItemUnit;
  double quantityRequired = 0;                       // units per serving, or a percentage of the dish's own recipe
  QString consumeMode = QStringLiteral("ABSOLUTE");  // "ABSOLUTE" or "PERCENT"

  // Reads "option_id" too (a text or absent) without keeping it.
  static OptionRecipeLine fromJson(const nlohmann::json& json);
  friend bool operator==(const OptionRecipeLine&, const OptionRecipeLine&) = default;
};

}  // namespace corvel
