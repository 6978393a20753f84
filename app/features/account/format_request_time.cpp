/*
 * Turns an ISO date-time text into a local display time, or an empty text when none can be read.
 */
#include "app/features/account/format_request_time.h"

#include "app/core/errors/try_parse_date_time.h"

namespace corvel {

QString formatRequestTime(const QString& isoText) {
  if (isoText.isEmpty()) return {};
  const std::optional<QDateTime> time = tryParseDateTime(isoText);
  if (!time) return {};
  return time->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace corvel
