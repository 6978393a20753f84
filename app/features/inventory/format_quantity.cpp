/*
 * Turns stock quantities into text and subtracts them with the precision of that text, which is
 * why the difference counts decimals on formatQuantity's own output.
 */
#include "app/features/inventory/format_quantity.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// The digits after the point of the value as formatQuantity writes it.
int writtenQuantityDecimals(double value) {
  const QString written = formatQuantity(value);
  const qsizetype point = written.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : static_cast<int>(written.size() - point - 1);
}

}  // namespace

QString formatQuantity(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  // The bound keeps the cast within qint64's range; infinities and NaN have already left above.
  if (value == std::trunc(value) && std::abs(value) < 1e15) {
    return QString::number(static_cast<qint64>(value));
  }
  return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

double quantityDifference(double a, double b) {
  const double difference = a - b;
  const int decimals = std::max(writtenQuantityDecimals(a), writtenQuantityDecimals(b));
  if (!std::isfinite(difference) || decimals > 15) return difference;
  const double scale = std::pow(10.0, decimals);
  // For 0.1 - 0.3 there is one decimal, so the scale is 10: -1.99… rounds to -2 and gives -0.2.
  return std::round(difference * scale) / scale;
}

}  // namespace corvel
