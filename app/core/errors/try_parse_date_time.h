#pragma once
// The tolerant ISO 8601 reader that the JSON readers of the models use for their time fields.

#include <QDateTime>
#include <QString>
#include <optional>

namespace corvel {

// Reads "YYYY-MM-DD", optionally followed by "T" (or "t" or a space) and a time "HH", "HH:mm",
// "HH:mm:ss" or "HH:mm:ss" with 1 to 9 fraction digits after "." or "," (kept to the
// millisecond), optionally followed by "Z" or an offset "+HH", "+HHmm" or "+HH:mm" (or "-").
// With "Z" or an offset the result is that instant in UTC; without, a local time (a date alone
// is local midnight). Anything else, including impossible dates and times, gives none; it never
// throws.
std::optional<QDateTime> tryParseDateTime(const QString& text);

}  // namespace corvel
