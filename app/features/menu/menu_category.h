#pragma once
// One category of the store's menu as the service sends it.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

// Whether a status word counts as on: only the exact text "ACTIVE" does.
bool isActiveStatus(const QString& status);
// The status word a toggle sends for an item whose status is `status`: "INACTIVE" for "ACTIVE",
// "ACTIVE" for anything else.
QString toggledStatus(const QString& status);

struct MenuCategory {
  QString id;
  QString name;
  qint64 sortOrder = 0;  // the position in the menu, 1-based as the app writes it
  QString status = QStringLiteral("ACTIVE");

  // "id" is required; a key of another kind fails with JsonFormatError; whole numbers are cut
  // toward zero.
  static MenuCategory fromJson(const nlohmann::json& json);
  friend bool operator==(const MenuCategory&, const MenuCategory&) = default;
};

}  // namespace corvel
