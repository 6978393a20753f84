#pragma once
// Money is a whole number of đồng, shown grouped by three with "." and "đ" right after the digits.

#include <QString>
#include <QtGlobal>
#include <concepts>
#include <optional>

namespace corvel {

// 1500000 → "1.500.000đ", 0 → "0đ", -5000 → "-5.000đ".
QString formatMoney(qint64 amount);
// A fraction is rounded to the nearest whole đồng, halves away from zero; a value beyond the
// 64-bit range is clamped to it and a NaN counts as 0.
QString formatMoney(double amount);
template <typename T>
requires(std::signed_integral<T> || (std::unsigned_integral<T> && sizeof(T) < sizeof(qint64))) QString
    formatMoney(T amount) {
  return formatMoney(static_cast<qint64>(amount));
}

// The amount in a typed text: its ASCII digits, negative when the trimmed text begins with "-";
// none without any digit, and none for a number beyond the 64-bit range (rather than a wrong one).
// "1.500.000đ" → 1500000, " -2.000" → -2000, "2-" → 2.
std::optional<qint64> parseMoneyText(const QString& text);

// A "." before every character but the first that has a multiple of three characters from it to
// the end: "1500000" → "1.500.000", "999" → "999".
QString groupThousands(const QString& digits);

// "-" and the grouped absolute value for a negative number, else the grouped number; no suffix.
QString formatSignedAmount(qint64 amount);

}  // namespace corvel
