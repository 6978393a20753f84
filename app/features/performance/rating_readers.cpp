/*
 * Parses a date text and brings the result to local time, so that its date() is the local calendar
 * day.
 */
#include "app/features/performance/rating_readers.h"

#include "app/core/errors/try_parse_date_time.h"

namespace corvel {

std::optional<QDateTime> parseLocalDateOrNull(const std::optional<QString>& text) {
  const std::optional<QDateTime> parsed = tryParseDateTime(text.value_or(QString()));
  if (!parsed) return std::nullopt;
  if (parsed->timeSpec() == Qt::LocalTime) return parsed;
  return parsed->toLocalTime();
}

}  // namespace corvel
