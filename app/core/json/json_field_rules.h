#pragma once
// The strict readers' rules for each kind of field, written once for every form a JSON object is
// read from (a decoded document, the tokens of its text). A reader `In` gives
//   using Value = …;                 the form of one value
//   find(key)                        the value, or an empty pointer-like when missing or null
//   fail(key, problem)               [[noreturn]], a JsonFormatError naming the model and the key
// and JsonValueOps<Value> tells each value's kind and contents: isText, isBoolean, isTrue, isObject,
// isList, number (none for another kind), utf8 (a text's bytes, decoded into the scratch when they
// must be) and jsonText (the JSON text of a value that is no text). Only json_reader.cpp and
// json_text_reader.cpp include this.

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/json_reader.h"
#include "app/core/json/json_text_limit.h"

#include <QByteArrayView>
#include <string>

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <limits>
#include <optional>

namespace corvel {

// A JSON number as the decoder holds it: a signed integer, an unsigned one (from 2^63 on) or a
// double (a fraction, an exponent or an integer beyond 64 bits).
struct JsonNumber {
  enum Kind { integer, unsignedInteger, real };
  Kind kind = integer;
  qint64 signedValue = 0;
  quint64 unsignedValue = 0;
  double realValue = 0;

  double asReal() const {
    switch (kind) {
      case integer: return static_cast<double>(signedValue);
      case unsignedInteger: return static_cast<double>(unsignedValue);
      case real: break;
    }
    return realValue;
  }
};

template <typename Value>
struct JsonValueOps;

namespace json_rules {

inline JsonFormatError notAJsonObject(const QString& model) {
  return JsonFormatError(model, QString(), QStringLiteral("is not a JSON object"));
}

template <typename In>
using Ops = JsonValueOps<typename In::Value>;

template <typename In>
auto required(const In& in, const char* key) {
  auto value = in.find(key);
  if (!value) in.fail(key, QStringLiteral("is missing"));
  return value;
}

template <typename In, typename Value>
QString textOf(const In& in, const char* key, const Value& value, bool shared = false) {
  if (!Ops<In>::isText(value)) in.fail(key, QStringLiteral("is not a text"));
  std::string scratch;
  const QByteArrayView bytes = Ops<In>::utf8(value, scratch);
  return shared ? sharedJsonText(bytes) : boundedJsonText(bytes);
}

template <typename In>
std::optional<QString> optionalText(const In& in, const char* key, bool shared = false) {
  const auto value = in.find(key);
  if (!value) return std::nullopt;
  return textOf(in, key, *value, shared);
}

template <typename In>
QString requiredText(const In& in, const char* key) {
  return textOf(in, key, *required(in, key));
}

template <typename In>
bool boolean(const In& in, const char* key, bool fallback) {
  const auto value = in.find(key);
  if (!value) return fallback;
  if (!Ops<In>::isBoolean(*value)) in.fail(key, QStringLiteral("is not true or false"));
  return Ops<In>::isTrue(*value);
}

template <typename In>
qint64 integerOf(const In& in, const char* key, const std::optional<JsonNumber>& number) {
  // The decoder keeps 12000.0 a decimal and holds 2^63 and above as an unsigned integer.
  if (!number || number->kind == JsonNumber::real) in.fail(key, QStringLiteral("is not an integer"));
  if (number->kind == JsonNumber::unsignedInteger) {
    if (number->unsignedValue > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
      in.fail(key, QStringLiteral("is outside the 64-bit range"));
    }
    return static_cast<qint64>(number->unsignedValue);
  }
  return number->signedValue;
}

template <typename In>
std::optional<qint64> optionalInteger(const In& in, const char* key) {
  const auto value = in.find(key);
  if (!value) return std::nullopt;
  return integerOf(in, key, Ops<In>::number(*value));
}

template <typename In>
qint64 requiredInteger(const In& in, const char* key) {
  return integerOf(in, key, Ops<In>::number(*required(in, key)));
}

template <typename In>
qint64 truncatedInteger(const In& in, const char* key, qint64 fallback) {
  const auto value = in.find(key);
  if (!value) return fallback;
  const std::optional<JsonNumber> number = Ops<In>::number(*value);
  if (!number) in.fail(key, QStringLiteral("is not a number"));
  if (number->kind != JsonNumber::real) return integerOf(in, key, number);
  const double truncated = std::trunc(number->realValue);
  // 2^63 is exact as a double: the range is [-2^63, 2^63).
  constexpr double limit = 9223372036854775808.0;
  if (!(truncated >= -limit && truncated < limit)) in.fail(key, QStringLiteral("is outside the 64-bit range"));
  return static_cast<qint64>(truncated);
}

template <typename In>
std::optional<double> optionalReal(const In& in, const char* key) {
  const auto value = in.find(key);
  if (!value) return std::nullopt;
  const std::optional<JsonNumber> number = Ops<In>::number(*value);
  if (!number) in.fail(key, QStringLiteral("is not a number"));
  return number->asReal();
}

template <typename In>
QDateTime dateTimeOf(const In& in, const char* key, const QString& text) {
  std::optional<QDateTime> parsed = tryParseDateTime(text);
  if (!parsed) in.fail(key, QStringLiteral("is not a date and time"));
  return *parsed;
}

template <typename In>
std::optional<QDateTime> optionalDateTime(const In& in, const char* key) {
  const std::optional<QString> text = optionalText(in, key);
  if (!text) return std::nullopt;
  return dateTimeOf(in, key, *text);
}

template <typename In>
QDateTime requiredDateTime(const In& in, const char* key) {
  return dateTimeOf(in, key, requiredText(in, key));
}

template <typename In>
std::optional<QDateTime> tolerantDateTime(const In& in, const char* key) {
  const std::optional<QString> text = optionalText(in, key);
  return text ? tryParseDateTime(*text) : std::nullopt;
}

template <typename In>
QString textForm(const In& in, const char* key) {
  const auto value = in.find(key);
  if (!value) return {};
  if (!Ops<In>::isText(*value)) return Ops<In>::jsonText(*value);
  std::string scratch;
  const QByteArrayView bytes = Ops<In>::utf8(*value, scratch);
  return QString::fromUtf8(bytes.data(), bytes.size());
}

template <typename In>
auto optionalObject(const In& in, const char* key) {
  auto value = in.find(key);
  if (value && !Ops<In>::isObject(*value)) in.fail(key, QStringLiteral("is not an object"));
  return value;
}

template <typename In>
auto optionalList(const In& in, const char* key) {
  auto value = in.find(key);
  if (value && !Ops<In>::isList(*value)) in.fail(key, QStringLiteral("is not a list"));
  return value;
}

}  // namespace json_rules
}  // namespace corvel
