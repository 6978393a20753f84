#pragma once
// One stock item of the store as the service sends it.

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct InventoryItem {
  QString id;
  QString name;
  QString unit;  // free text such as g, ml, pcs
  double currentQuantity = 0;
  double minQuantity = 0;        // 0: no threshold
  std::optional<QString> level;  // "OUT", "CRITICAL", "LOW", "OVERSTOCK" or another value
  std::optional<double> daysLeft;

  // "id" is required; a wrong kind under any key ("status" and "daily_rate" too, which are not
  // kept) fails with JsonFormatError.
  static InventoryItem fromJson(const nlohmann::json& json);
  friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

// Without a level: the current quantity is at most the minimum; else the level is "OUT",
// "CRITICAL" or "LOW".
bool isLowStock(const InventoryItem& item);

}  // namespace corvel
