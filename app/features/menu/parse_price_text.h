#pragma once
// The extra price typed into an option form, as a whole number of đồng.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvel {

// Every character but the digits 0 to 9 is dropped; no digit gives 0; the digits read as a whole
// number, negative when the trimmed text begins with "-" ("12.500" gives 12500, "-2.000" gives
// -2000, "abc" gives 0). None when the digits are too many for a 64-bit number: such a price is
// unreadable and nothing may be sent with it.
std::optional<qint64> parsePriceText(const QString& text);

}  // namespace corvel
