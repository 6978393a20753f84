#pragma once
// An option group of the store's menu (a size, a sugar level) with its options, as the service
// sends it; a group can be attached to many dishes.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

// One choice inside an option group.
struct MenuOption {
  QString id;
  QString name;
  double priceDelta = 0;  // added to the dish price, in đồng, as sent (whole or fractional)
  QString status = QStringLiteral("ACTIVE");
  bool hasRecipe = false;  // at least one consumption line

  // In use: the status is exactly "ACTIVE".
  bool isActive() const;

  static MenuOption fromJson(const nlohmann::json& json);
  friend bool operator==(const MenuOption&, const MenuOption&) = default;
};

struct OptionGroup {
  QString id;
  QString name;
  bool required = false;  // the guest must choose when ordering
  qint64 minSelect = 0;
  qint64 maxSelect = 0;
  QString status = QStringLiteral("ACTIVE");
  QList<MenuOption> options;        // in reply order
  std::optional<qint64> itemCount;  // how many dishes use the group; none when not sent

  bool isActive() const;

  // "id" is required (in every option too); a key of another kind fails with JsonFormatError;
  // whole numbers are cut toward zero.
  static OptionGroup fromJson(const nlohmann::json& json);
  friend bool operator==(const OptionGroup&, const OptionGroup&) = default;
};

}  // namespace corvel
