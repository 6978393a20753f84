#include "app/features/performance/rating_readers.h"

#include "app/core/errors/try_parse_date_time.h"

namespace corvel {

std::optional<QDateTime> parseLocalDateOrNull(const std::optional<QString>& text) {
  const std::optional<QDateTime> parsed = tryParseDateTime(text.value_or(QString()));
  if (!parsed) return std::nullopt;
  if (parsed->timeSpec() == Qt::LocalTime) return parsed;
  return parsed->toLocalTime();
}

QStringList stringListFromJson(const JsonReader& in, const char* key) { return in.texts(key); }

QStringList textsSkippingOthers(const JsonReader& in, const char* key) {
  QStringList items;
  const nlohmann::json* value = in.find(key);
  if (!value) return items;
  if (!value->is_array()) in.fail(key, QStringLiteral("is not a list"));
  for (const nlohmann::json& item : *value) {
    if (item.is_string()) items.push_back(QString::fromStdString(item.get<std::string>()));
  }
  return items;
}

}  // namespace corvel
