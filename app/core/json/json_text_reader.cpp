#include "app/core/json/json_text_reader.h"

#include "app/core/json/json_field_rules.h"

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace corvel {
namespace {

// The tokens' storage of the texts read last on this thread, kept for the next: an order list
// reads thousands of texts one after the other. A reading within a reading takes a store of its
// own.
thread_local std::vector<JsonToken> spareTokens;

// A text's bytes as the decoder holds them: as they are, or decoded into `scratch`.
QByteArrayView textBytes(const JsonTextValue& value, std::string& scratch) {
  if (!value.token().escaped) return value.bytes();
  decodeJsonEscapes(value.bytes(), scratch);
  return QByteArrayView(scratch);
}

// A hash of a key from its length and three of its bytes: every find hashes the key it looks for,
// and the keys of a model differ there (a match is checked byte for byte).
quint32 keyHash(QByteArrayView bytes) {
  const auto size = static_cast<quint32>(bytes.size());
  if (size == 0) return 0;
  const auto byte = [&bytes](quint32 i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[i])); };
  quint32 hash = size ^ (byte(0) << 8) ^ (byte(size / 2) << 16) ^ (byte(size - 1) << 24);
  hash *= 0x9E3779B1u;
  return hash ^ (hash >> 15);
}

template <typename Integer>
bool readInteger(QByteArrayView bytes, Integer& value) {
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  return error == std::errc() && end == bytes.data() + bytes.size();
}

}  // namespace

template <>
struct JsonValueOps<JsonTextValue> {
  static bool isText(const JsonTextValue& value) { return value.token().kind == JsonToken::text; }
  static bool isBoolean(const JsonTextValue& value) {
    return value.token().kind == JsonToken::trueValue || value.token().kind == JsonToken::falseValue;
  }
  static bool isTrue(const JsonTextValue& value) { return value.token().kind == JsonToken::trueValue; }
  static bool isObject(const JsonTextValue& value) { return value.token().kind == JsonToken::object; }
  static bool isList(const JsonTextValue& value) { return value.token().kind == JsonToken::list; }
  // As the decoder reads a number: without a fraction, a signed integer when negative and an
  // unsigned one otherwise, each while it fits in 64 bits; a double else.
  static std::optional<JsonNumber> number(const JsonTextValue& value) {
    if (value.token().kind != JsonToken::number) return std::nullopt;
    const QByteArrayView bytes = value.bytes();
    if (!bytes.contains('.')) {
      JsonNumber number;
      if (bytes.front() == '-') {
        if (readInteger(bytes, number.signedValue)) return number;
      } else if (readInteger(bytes, number.unsignedValue)) {
        number.kind = JsonNumber::unsignedInteger;
        return number;
      }
    }
    JsonNumber number{.kind = JsonNumber::real};
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), number.realValue);
    return number;
  }
  static QByteArrayView utf8(const JsonTextValue& value, std::string& scratch) { return textBytes(value, scratch); }
  // The decoder's JSON text of an integer or a literal; a decimal's shortest form and the keys'
  // order of an object are the decoded document's to tell.
  static QString jsonText(const JsonTextValue& value) {
    switch (value.token().kind) {
      case JsonToken::trueValue: return QStringLiteral("true");
      case JsonToken::falseValue: return QStringLiteral("false");
      case JsonToken::number: {
        const JsonNumber number = *JsonValueOps::number(value);
        if (number.kind == JsonNumber::integer) return QString::number(number.signedValue);
        if (number.kind == JsonNumber::unsignedInteger) return QString::number(number.unsignedValue);
        break;
      }
      default: break;
    }
    throw detail::JsonTextNotPlain{};
  }
};

JsonText::JsonText(QByteArrayView text) : text_(text), tokens_(std::move(spareTokens)) {
  read_ = scanJsonTokens(text, tokens_);
}

JsonText::~JsonText() {
  if (tokens_.capacity() > spareTokens.capacity()) spareTokens = std::move(tokens_);
}

qsizetype JsonTextValue::count() const {
  qsizetype items = 0;
  for (JsonTextValue item = first(); item.isWithin(*this); item = item.next()) ++items;
  return items;
}

JsonTextReader::JsonTextReader(const JsonTextValue& value, QString model) : object_(value), model_(std::move(model)) {
  if (object_.token().kind != JsonToken::object) throw json_rules::notAJsonObject(model_);
  std::string scratch;
  for (JsonTextValue name = object_.first(); name.isWithin(object_); name = name.next().next()) {
    const QByteArrayView bytes = textBytes(name, scratch);
    const quint32 hash = keyHash(bytes);
    const int slot = slotOf(hash, bytes);
    const quint32 valueIndex = name.index() + 1;
    if (slots_[slot] != 0) {
      members_[slots_[slot] - 1].value = valueIndex;  // a key again: the last counts
      continue;
    }
    if (memberCount_ == memberCapacity) {
      manyMembers_ = true;
      return;
    }
    members_[memberCount_] = Member{hash, valueIndex};
    slots_[slot] = static_cast<quint8>(++memberCount_);
  }
}

// The slot of the name: the one holding it, or the empty one where it would go.
int JsonTextReader::slotOf(quint32 hash, QByteArrayView name) const {
  for (int slot = static_cast<int>(hash % slotCount);; slot = (slot + 1) % slotCount) {
    const int held = slots_[slot];
    if (held == 0) return slot;
    const Member& member = members_[held - 1];
    if (member.hash == hash && isKey(object_.at(member.value - 1), name)) return slot;
  }
}

void JsonTextReader::fail(const char* key, const QString& problem) const {
  throw JsonFormatError(model_, QString::fromUtf8(key), problem);
}

bool JsonTextReader::isKey(const JsonTextValue& name, QByteArrayView wanted) const {
  const JsonToken& token = name.token();
  if (!token.escaped) {
    return token.size == wanted.size() &&
           std::memcmp(name.bytes().data(), wanted.data(), static_cast<std::size_t>(wanted.size())) == 0;
  }
  std::string scratch;
  return textBytes(name, scratch) == wanted;
}

std::optional<JsonTextValue> JsonTextReader::find(const char* key) const {
  const QByteArrayView wanted(key, static_cast<qsizetype>(std::strlen(key)));
  std::optional<JsonTextValue> found;
  if (manyMembers_) {
    // The last key of the name counts, as the decoder keeps it.
    for (JsonTextValue name = object_.first(); name.isWithin(object_); name = name.next().next()) {
      if (isKey(name, wanted)) found = name.next();
    }
  } else if (const int held = slots_[slotOf(keyHash(wanted), wanted)]; held != 0) {
    found = object_.at(members_[held - 1].value);
  }
  if (found && found->token().kind == JsonToken::null) return std::nullopt;
  return found;
}

QString JsonTextReader::requiredText(const char* key) const { return json_rules::requiredText(*this, key); }

std::optional<QString> JsonTextReader::optionalText(const char* key) const {
  return json_rules::optionalText(*this, key);
}

std::optional<QString> JsonTextReader::optionalSharedText(const char* key) const {
  return json_rules::optionalText(*this, key, true);
}

bool JsonTextReader::boolean(const char* key, bool fallback) const {
  return json_rules::boolean(*this, key, fallback);
}

qint64 JsonTextReader::requiredInteger(const char* key) const { return json_rules::requiredInteger(*this, key); }

std::optional<qint64> JsonTextReader::optionalInteger(const char* key) const {
  return json_rules::optionalInteger(*this, key);
}

qint64 JsonTextReader::truncatedInteger(const char* key, qint64 fallback) const {
  return json_rules::truncatedInteger(*this, key, fallback);
}

std::optional<double> JsonTextReader::optionalReal(const char* key) const {
  return json_rules::optionalReal(*this, key);
}

QDateTime JsonTextReader::requiredDateTime(const char* key) const { return json_rules::requiredDateTime(*this, key); }

std::optional<QDateTime> JsonTextReader::optionalDateTime(const char* key) const {
  return json_rules::optionalDateTime(*this, key);
}

std::optional<QDateTime> JsonTextReader::tolerantDateTime(const char* key) const {
  return json_rules::tolerantDateTime(*this, key);
}

QString JsonTextReader::textForm(const char* key) const { return json_rules::textForm(*this, key); }

std::optional<JsonTextValue> JsonTextReader::optionalList(const char* key) const {
  return json_rules::optionalList(*this, key);
}

}  // namespace corvel
