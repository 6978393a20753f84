#pragma once
// The readers that the dish and customer ratings share.

#include "app/core/json/json_reader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

namespace corvel {

// The text read with tryParseDateTime (none for a missing text as for one that does not parse);
// an instant in UTC comes back in local time, a local time as it is.
std::optional<QDateTime> parseLocalDateOrNull(const std::optional<QString>& text);
// The list under `key`: missing gives the empty list; every element must be a text, else the read
// fails.
QStringList stringListFromJson(const JsonReader& in, const char* key);
// The list under `key` with the elements that are not texts left out; missing gives the empty list
// (a value that is not a list still fails).
QStringList textsSkippingOthers(const JsonReader& in, const char* key);

// The models of the list under `key`, its elements that are not objects left out; missing gives
// the empty list (a value that is not a list still fails).
template <typename Read>
auto objectsSkippingOthers(const JsonReader& in, const char* key, Read read)
    -> QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> {
  QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> items;
  const nlohmann::json* value = in.find(key);
  if (!value) return items;
  if (!value->is_array()) in.fail(key, QStringLiteral("is not a list"));
  for (const nlohmann::json& item : *value) {
    if (item.is_object()) items.push_back(read(item));
  }
  return items;
}

}  // namespace corvel
