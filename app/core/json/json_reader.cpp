#include "app/core/json/json_reader.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/json_text_limit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace corvel {
namespace {

std::string describe(const QString& model, const QString& key, const QString& problem) {
  const QString where = key.isEmpty() ? model : model + QStringLiteral(": \"") + key + QLatin1Char('"');
  return QString(where + QLatin1Char(' ') + problem).toStdString();
}

}  // namespace

QString boundedJsonText(const nlohmann::json& text) {
  const std::string& bytes = text.get_ref<const std::string&>();
  // Cut on a character boundary: a UTF-8 byte that continues a character starts with 10.
  std::size_t length = std::min(bytes.size(), static_cast<std::size_t>(maxJsonTextBytes));
  while (length < bytes.size() && length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
}

JsonFormatError::JsonFormatError(QString model, QString key, const QString& problem)
    : std::runtime_error(describe(model, key, problem)), model_(std::move(model)), key_(std::move(key)) {}

JsonReader::JsonReader(const nlohmann::json& json, QString model) : json_(json), model_(std::move(model)) {
  if (!json_.is_object()) throw JsonFormatError(model_, QString(), QStringLiteral("is not a JSON object"));
}

void JsonReader::fail(const char* key, const QString& problem) const {
  throw JsonFormatError(model_, QString::fromUtf8(key), problem);
}

const nlohmann::json* JsonReader::find(const char* key) const {
  const auto it = json_.find(key);
  if (it == json_.end() || it->is_null()) return nullptr;
  return &*it;
}

const nlohmann::json& JsonReader::required(const char* key) const {
  const nlohmann::json* value = find(key);
  if (!value) fail(key, QStringLiteral("is missing"));
  return *value;
}

std::optional<QString> JsonReader::optionalText(const char* key) const {
  const nlohmann::json* value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) fail(key, QStringLiteral("is not a text"));
  return boundedJsonText(*value);
}

QString JsonReader::requiredText(const char* key) const {
  (void)required(key);
  return *optionalText(key);
}

bool JsonReader::boolean(const char* key, bool fallback) const {
  const nlohmann::json* value = find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) fail(key, QStringLiteral("is not true or false"));
  return value->get<bool>();
}

std::optional<qint64> JsonReader::optionalInteger(const char* key) const {
  const nlohmann::json* value = find(key);
  if (!value) return std::nullopt;
  // The decoder keeps 12000.0 a decimal and holds 2^63 and above as an unsigned integer.
  if (!value->is_number_integer()) fail(key, QStringLiteral("is not an integer"));
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
    fail(key, QStringLiteral("is outside the 64-bit range"));
  }
  return value->get<qint64>();
}

qint64 JsonReader::requiredInteger(const char* key) const {
  (void)required(key);
  return *optionalInteger(key);
}

qint64 JsonReader::truncatedInteger(const char* key, qint64 fallback) const {
  const nlohmann::json* value = find(key);
  if (!value) return fallback;
  if (!value->is_number()) fail(key, QStringLiteral("is not a number"));
  if (value->is_number_integer()) return *optionalInteger(key);
  const double truncated = std::trunc(value->get<double>());
  // 2^63 is exact as a double: the range is [-2^63, 2^63).
  constexpr double limit = 9223372036854775808.0;
  if (!(truncated >= -limit && truncated < limit)) fail(key, QStringLiteral("is outside the 64-bit range"));
  return static_cast<qint64>(truncated);
}

std::optional<double> JsonReader::optionalReal(const char* key) const {
  const nlohmann::json* value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) fail(key, QStringLiteral("is not a number"));
  return value->get<double>();
}

std::optional<QDateTime> JsonReader::tolerantDateTime(const char* key) const {
  const std::optional<QString> text = optionalText(key);
  return text ? tryParseDateTime(*text) : std::nullopt;
}

QString JsonReader::textForm(const char* key) const {
  const nlohmann::json* value = find(key);
  if (!value) return {};
  if (value->is_string()) return QString::fromStdString(value->get_ref<const std::string&>());
  return QString::fromStdString(value->dump());
}

std::optional<QDateTime> JsonReader::optionalDateTime(const char* key) const {
  const std::optional<QString> text = optionalText(key);
  if (!text) return std::nullopt;
  std::optional<QDateTime> parsed = tryParseDateTime(*text);
  if (!parsed) fail(key, QStringLiteral("is not a date and time"));
  return parsed;
}

QDateTime JsonReader::requiredDateTime(const char* key) const {
  (void)required(key);
  return *optionalDateTime(key);
}

const nlohmann::json* JsonReader::optionalObject(const char* key) const {
  const nlohmann::json* value = find(key);
  if (value && !value->is_object()) fail(key, QStringLiteral("is not an object"));
  return value;
}

const nlohmann::json* JsonReader::optionalList(const char* key) const {
  const nlohmann::json* value = find(key);
  if (value && !value->is_array()) fail(key, QStringLiteral("is not a list"));
  return value;
}

QStringList JsonReader::textsSkippingOthers(const char* key) const {
  const nlohmann::json* value = optionalList(key);
  return value ? LenientJsonReader(*value).texts() : QStringList();
}

QStringList JsonReader::texts(const char* key) const {
  const nlohmann::json* value = optionalList(key);
  if (!value) return {};
  QStringList items;
  items.reserve(static_cast<qsizetype>(value->size()));
  for (const nlohmann::json& item : *value) {
    if (!item.is_string()) fail(key, QStringLiteral("holds an item that is not a text"));
    items.push_back(boundedJsonText(item));
  }
  return items;
}

QList<std::optional<double>> JsonReader::optionalReals(const char* key) const {
  const nlohmann::json* value = optionalList(key);
  if (!value) return {};
  QList<std::optional<double>> items;
  items.reserve(static_cast<qsizetype>(value->size()));
  for (const nlohmann::json& item : *value) {
    const std::optional<double> number = LenientJsonReader(item).real();
    if (!number && !item.is_null()) fail(key, QStringLiteral("holds an item that is not a number"));
    items.push_back(number);
  }
  return items;
}

std::optional<QDateTime> lenientDateTime(const JsonReader& in, const char* key) {
  return in.lenient().dateTime(key);
}

}  // namespace corvel
