/*
 * Reads typed text into a quantity that remembers whether it was whole, and turns that quantity
 * into a double for arithmetic or into JSON for sending.
 */
#include "app/features/inventory/stock_quantity.h"

#include <QLocale>
#include <cmath>
#include <nlohmann/json.hpp>

namespace corvel {

double StockQuantity::value() const {
  if (const qint64* whole = std::get_if<qint64>(&value_)) return static_cast<double>(*whole);
  return std::get<double>(value_);
}

nlohmann::json StockQuantity::toJson() const {
  if (const qint64* whole = std::get_if<qint64>(&value_)) return *whole;
  return std::get<double>(value_);
}

std::optional<StockQuantity> parseQuantityText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QLocale c = QLocale::c();
  bool ok = false;
  const qint64 whole = c.toLongLong(trimmed, &ok);
  if (ok) return StockQuantity::whole(whole);
  const double decimal = c.toDouble(trimmed, &ok);
  // The C locale also reads "inf" and "nan" as doubles, and neither is a stock count.
  if (ok && std::isfinite(decimal)) return StockQuantity::decimal(decimal);
  return std::nullopt;
}

}  // namespace corvel
