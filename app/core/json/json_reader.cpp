/*
 * Reads fields out of a decoded nlohmann::json object under strict rules and cuts or shares the
 * texts it hands out. JsonReader supplies find, fail and the model's name; most typed getters pass
 * the reader itself to the json_rules functions, which the token-based JsonTextReader calls too,
 * so a change to a rule reaches both. JsonValueOps is the adapter that answers questions about a
 * single nlohmann value. Failures leave as JsonFormatError, while short repeated texts come from a
 * cache kept per thread.
 */
#include "app/core/json/json_reader.h"

#include "app/core/json/json_field_rules.h"
#include "app/core/json/json_text_limit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace corvel {
namespace {

// With a key the message reads like: Staff: "name" holds an item that is not a text. With an empty
// key the model's name is followed directly by the problem.
std::string describe(const QString& model, const QString& key, const QString& problem) {
  const QString where = key.isEmpty() ? model : model + QStringLiteral(": \"") + key + QLatin1Char('"');
  return QString(where + QLatin1Char(' ') + problem).toStdString();
}

}  // namespace

// The loop looks at the first byte left out, so a text that fits is never indexed past its end. If
// a three-byte character starts at byte 16383, the cut at 16384 would fall on its second byte; the
// loop steps back once and keeps 16383 bytes.
QString boundedJsonText(QByteArrayView bytes) {
  // Cut on a character boundary: a UTF-8 byte that continues a character starts with 10.
  qsizetype length = std::min(bytes.size(), maxJsonTextBytes);
  while (length < bytes.size() && length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  return QString::fromUtf8(bytes.data(), length);
}

// The view borrows the string held by the JSON value, so only the part kept is converted. get_ref
// throws when the value is not a string.
QString boundedJsonText(const nlohmann::json& text) {
  return boundedJsonText(QByteArrayView(text.get_ref<const std::string&>()));
}

namespace {

// The short texts made last by sharedJsonText on this thread, each in the place of a hash of its
// bytes: a list of orders repeats its statuses, dishes and options line after line.
class SharedTexts {
 public:
  // Longer texts bypass the cache because an entry has room for just 48 bytes; those that enter it
  // are far below the cut length and need no cutting. Two texts with the same slot replace each
  // other, which costs a new conversion but never gives a wrong text.
  QString take(QByteArrayView bytes) {
    if (bytes.size() > maxBytes) return boundedJsonText(bytes);
    quint32 hash = 2166136261u;  // FNV-1a
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    Entry& entry = entries_[hash % entryCount];
    const auto size = static_cast<std::size_t>(bytes.size());
    // The size is compared first: -1 keeps an unused entry from matching the empty text, and bytes
    // left behind by a longer text are not looked at.
    if (entry.size != bytes.size() || std::memcmp(entry.bytes.data(), bytes.data(), size) != 0) {
      entry.text = QString::fromUtf8(bytes.data(), bytes.size());
      entry.size = bytes.size();
      std::memcpy(entry.bytes.data(), bytes.data(), size);
    }
    return entry.text;
  }

 private:
  static constexpr qsizetype maxBytes = 48;
  static constexpr quint32 entryCount = 256;
  struct Entry {
    qsizetype size = -1;
    std::array<char, maxBytes> bytes{};
    QString text;
  };
  std::array<Entry, entryCount> entries_;
};

}  // namespace

QString sharedJsonText(QByteArrayView bytes) {
  // One cache for each thread needs no lock. It is made on first use and lives on the heap, so a
  // thread that reads no shared text pays for a pointer alone.
  thread_local std::unique_ptr<SharedTexts> texts;
  if (!texts) texts = std::make_unique<SharedTexts>();
  return texts->take(bytes);
}

template <>
struct JsonValueOps<nlohmann::json> {
  static bool isText(const nlohmann::json& value) { return value.is_string(); }
  static bool isBoolean(const nlohmann::json& value) { return value.is_boolean(); }
  static bool isTrue(const nlohmann::json& value) { return value.get<bool>(); }
  static bool isObject(const nlohmann::json& value) { return value.is_object(); }
  static bool isList(const nlohmann::json& value) { return value.is_array(); }
  static std::optional<JsonNumber> number(const nlohmann::json& value) {
    // The order matters: is_number_integer is also true for unsigned values, so asking it first
    // would turn 18446744073709551615 into -1. What reaches the last test is a floating-point
    // number, such as 12000.0.
    if (value.is_number_unsigned()) {
      return JsonNumber{.kind = JsonNumber::unsignedInteger, .unsignedValue = value.get<std::uint64_t>()};
    }
    if (value.is_number_integer()) return JsonNumber{.kind = JsonNumber::integer, .signedValue = value.get<qint64>()};
    if (value.is_number()) return JsonNumber{.kind = JsonNumber::real, .realValue = value.get<double>()};
    return std::nullopt;
  }
  // The decoder has already resolved the escapes, so the scratch string stays unused and the view
  // lasts only as long as the value is unchanged.
  static QByteArrayView utf8(const nlohmann::json& value, std::string&) {
    return QByteArrayView(value.get_ref<const std::string&>());
  }
  static QString jsonText(const nlohmann::json& value) { return QString::fromStdString(value.dump()); }
};

// The base class is initialized before the members, so describe sees the model and key before they
// are moved from.
JsonFormatError::JsonFormatError(QString model, QString key, const QString& problem)
    : std::runtime_error(describe(model, key, problem)), model_(std::move(model)), key_(std::move(key)) {}

// Without this check a list or a number would pass for an object with every key missing, since
// nlohmann's find gives end() on them.
JsonReader::JsonReader(const nlohmann::json& json, QString model) : json_(json), model_(std::move(model)) {
  if (!json_.is_object()) throw json_rules::notAJsonObject(model_);
}

void JsonReader::fail(const char* key, const QString& problem) const {
  throw JsonFormatError(model_, QString::fromUtf8(key), problem);
}

const nlohmann::json* JsonReader::find(const char* key) const {
  const auto it = json_.find(key);
  if (it == json_.end() || it->is_null()) return nullptr;
  return &*it;
}

// The dereference relies on the rule throwing for a missing or null key instead of returning
// nullptr.
const nlohmann::json& JsonReader::required(const char* key) const {
  return *json_rules::required(*this, key);
}

std::optional<QString> JsonReader::optionalText(const char* key) const {
  return json_rules::optionalText(*this, key);
}

std::optional<QString> JsonReader::optionalSharedText(const char* key) const {
  return json_rules::optionalText(*this, key, true);
}

QString JsonReader::requiredText(const char* key) const {
  return json_rules::requiredText(*this, key);
}

bool JsonReader::boolean(const char* key, bool fallback) const {
  return json_rules::boolean(*this, key, fallback);
}

std::optional<qint64> JsonReader::optionalInteger(const char* key) const {
  return json_rules::optionalInteger(*this, key);
}

qint64 JsonReader::requiredInteger(const char* key) const {
  return json_rules::requiredInteger(*this, key);
}

qint64 JsonReader::truncatedInteger(const char* key, qint64 fallback) const {
  return json_rules::truncatedInteger(*this, key, fallback);
}

std::optional<double> JsonReader::optionalReal(const char* key) const {
  return json_rules::optionalReal(*this, key);
}

std::optional<QDateTime> JsonReader::tolerantDateTime(const char* key) const {
  return json_rules::tolerantDateTime(*this, key);
}

QString JsonReader::textForm(const char* key) const {
  return json_rules::textForm(*this, key);
}

std::optional<QDateTime> JsonReader::optionalDateTime(const char* key) const {
  return json_rules::optionalDateTime(*this, key);
}

QDateTime JsonReader::requiredDateTime(const char* key) const {
  return json_rules::requiredDateTime(*this, key);
}

const nlohmann::json* JsonReader::optionalObject(const char* key) const {
  return json_rules::optionalObject(*this, key);
}

const nlohmann::json* JsonReader::optionalList(const char* key) const {
  return json_rules::optionalList(*this, key);
}

// Strict about the list, lenient about its items: a number under the key fails, while a number
// inside the list is left out.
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
    // A null item and one of a wrong kind both come back empty here, so is_null tells them apart.
    // Nulls keep their place: [1, null, 2.5] gives three entries, the second empty.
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
