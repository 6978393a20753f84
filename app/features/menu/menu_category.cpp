/*
 * Decodes a category from JSON and keeps the one test for an active status, on which the toggle
 * builds.
 */
#include "app/features/menu/menu_category.h"

#include "app/core/json/json_reader.h"

namespace corvel {

bool isActiveStatus(const QString& status) { return status == QLatin1String("ACTIVE"); }

QString toggledStatus(const QString& status) {
  // The test is exact, so a status of "active" counts as off and toggles to "ACTIVE".
  return isActiveStatus(status) ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE");
}

MenuCategory MenuCategory::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("MenuCategory"));
  MenuCategory category;
  category.id = in.requiredText("id");
  category.name = in.text("name");
  category.sortOrder = in.truncatedInteger("sort_order");
  category.status = in.text("status", category.status);
  return category;
}

}  // namespace corvel
