#pragma once
// One dish of the store's menu (a menu item) as the service sends it.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct Dish {
  QString id;
  QString categoryId;  // the id of its MenuCategory
  QString name;
  QString description;
  QString imageUrl;
  qint64 price = 0;  // whole đồng
  QString status = QStringLiteral("ACTIVE");

  // On sale: the status is exactly "ACTIVE".
  bool isActive() const;

  // "id" is required; a key of another kind fails with JsonFormatError; the price is cut toward
  // zero.
  static Dish fromJson(const nlohmann::json& json);
  friend bool operator==(const Dish&, const Dish&) = default;
};

}  // namespace corvel
