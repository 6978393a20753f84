#pragma once
// The readers that the dish and customer ratings share.

#include <QDateTime>
#include <QString>
#include <optional>

namespace corvel {

// The text read with tryParseDateTime (none for a missing text as for one that does not parse);
// an instant in UTC comes back in local time, a local time as it is.
std::optional<QDateTime> parseLocalDateOrNull(const std::optional<QString>& text);

}  // namespace corvel
