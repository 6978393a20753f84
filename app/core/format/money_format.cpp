/*
 * Turns whole amounts into grouped text and typed text back into amounts. Formatting splits a
 * number into sign and unsigned magnitude, groups the digits, then puts the sign back. Parsing
 * keeps the ASCII digits and a leading minus, so it reads the formatted output back.
 */
#include "app/core/format/money_format.h"

#include <cmath>
#include <limits>

namespace corvel {
namespace {

// The magnitude of any qint64, including the lowest one.
quint64 magnitude(qint64 value) {
  // Negating the lowest qint64 as a signed value would overflow; unsigned subtraction gives 2^63.
  return value < 0 ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
}

QString signedGrouped(qint64 value) {
  const QString grouped = groupThousands(QString::number(magnitude(value)));
  return value < 0 ? QString(QLatin1Char('-') + grouped) : grouped;
}

}  // namespace

QString formatMoney(qint64 amount) { return signedGrouped(amount) + u"đ"; }

QString formatMoney(double amount) {
  if (std::isnan(amount)) return formatMoney(qint64(0));
  const double rounded = std::round(amount);
  // 2^63 is exact in a double; everything at or above it is out of range.
  constexpr double limit = 9223372036854775808.0;
  if (rounded >= limit) return formatMoney(std::numeric_limits<qint64>::max());
  // Strictly below, because -2^63 itself still fits.
  if (rounded < -limit) return formatMoney(std::numeric_limits<qint64>::min());
  return formatMoney(static_cast<qint64>(rounded));
}

std::optional<qint64> parseMoneyText(const QString& text) {
  const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
  // The negative side reaches one further, to 2^63.
  const quint64 limit = negative ? quint64(1) << 63 : static_cast<quint64>(std::numeric_limits<qint64>::max());
  bool anyDigit = false;
  quint64 value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
    anyDigit = true;
    const quint64 digit = static_cast<quint64>(c.unicode() - u'0');
    // Tested before multiplying, so the next line can neither pass the limit nor wrap.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (!anyDigit) return std::nullopt;
  if (!negative) return static_cast<qint64>(value);
  // 2^63 has no positive qint64 to negate, so it is mapped directly.
  return value == quint64(1) << 63 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(value);
}

QString groupThousands(const QString& digits) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // For 1500000, n is 7: dots go before indexes 1 and 4, where 6 and 3 digits remain.
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char('.');
    out += digits[i];
  }
  return out;
}

QString formatSignedAmount(qint64 amount) { return signedGrouped(amount); }

}  // namespace corvel
