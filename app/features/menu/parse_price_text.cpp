/*
 * Collects the digits of a typed price, reads them as one number and puts the sign back last.
 */
#include "app/features/menu/parse_price_text.h"

namespace corvel {

std::optional<qint64> parsePriceText(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    // The range is tested directly because QChar::isDigit also accepts the digits of other
    // scripts.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  if (digits.isEmpty()) return 0;
  bool ok = false;
  const qint64 amount = digits.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return text.trimmed().startsWith(QLatin1Char('-')) ? -amount : amount;
}

}  // namespace corvel
