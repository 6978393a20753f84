/*
 * Reads JSON of uncertain shape by testing a value's kind before each conversion, so a mismatch
 * becomes none or an empty form. Reads by key go through find and at, which turn a missing key or
 * a non-object into a null value that the accessors without a key then reject.
 */
#include "app/core/json/lenient_json_reader.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/json_text_limit.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>

namespace corvel {

const nlohmann::json* LenientJsonReader::find(const char* key) const {
  if (!json_.is_object()) return nullptr;
  const auto it = json_.find(key);
  if (it == json_.end() || it->is_null()) return nullptr;
  return &*it;
}

LenientJsonReader LenientJsonReader::at(const char* key) const {
  // Static because the returned reader keeps a reference: a local null would dangle after the
  // return.
  static const nlohmann::json none;
  const nlohmann::json* value = find(key);
  return LenientJsonReader(value ? *value : none);
}

std::optional<QString> LenientJsonReader::text() const {
  if (!json_.is_string()) return std::nullopt;
  return boundedJsonText(json_);
}

std::optional<QString> LenientJsonReader::nonEmptyText(const char* key) const {
  std::optional<QString> found = text(key);
  if (found && found->isEmpty()) return std::nullopt;
  return found;
}

std::optional<qint64> LenientJsonReader::integer() const {
  // The decoder keeps 12.0 a decimal and holds 2^63 and above as an unsigned integer.
  if (!json_.is_number_integer()) return std::nullopt;
  // Compared as unsigned before converting: 9223372036854775807 passes, while 9223372036854775808
  // gives none instead of wrapping to a negative number.
  if (json_.is_number_unsigned() &&
      json_.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
    return std::nullopt;
  }
  return json_.get<qint64>();
}

std::optional<double> LenientJsonReader::real() const {
  if (!json_.is_number()) return std::nullopt;
  return json_.get<double>();
}

std::optional<QDateTime> LenientJsonReader::dateTime() const {
  const std::optional<QString> written = text();
  return written ? tryParseDateTime(*written) : std::nullopt;
}

QString LenientJsonReader::textForm() const {
  if (json_.is_null()) return {};
  if (json_.is_string()) return boundedJsonText(json_);
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
  return QString::fromStdString(json_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QStringList LenientJsonReader::texts() const {
  QStringList items;
  if (!json_.is_array()) return items;
  for (const nlohmann::json& item : json_) {
    if (item.is_string()) items.push_back(boundedJsonText(item));
  }
  return items;
}

nlohmann::json parseJsonOrNull(const QString& text) {
  try {
    // With exceptions off, a syntax error comes back as a discarded value, which is not null and
    // has to be turned into it below.
    nlohmann::json parsed = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return parsed;
  } catch (const std::exception&) {
    // JSON the decoder cannot hold.
    return nullptr;
  }
}

}  // namespace corvel
