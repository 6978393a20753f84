#pragma once
// The strict readers of the service's JSON objects that every model is read with. A missing key
// and a key holding null are alike: a required key fails the read, an optional one gives none or
// its default. A value of another kind fails the read in both cases. Every failure is a
// JsonFormatError that names the model and the key, and the request that carried the reply fails
// as a whole; a provider whose load fails with one is not built again (reading again gives the
// same reply). Values that must never fail a read (frames, error bodies, stored JSON) go through
// the lenient readers of lenient_json_reader.h instead.

#include "app/core/json/lenient_json_reader.h"
#include "platform/reactive/provider_errors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace corvel {

class JsonFormatError : public std::runtime_error, public platform::NotRetried {
 public:
  // key: empty when the value as a whole is of the wrong kind.
  JsonFormatError(QString model, QString key, const QString& problem);

  const QString& model() const { return model_; }
  const QString& key() const { return key_; }

 private:
  QString model_;
  QString key_;
};

// One JSON object of the model `model` (a name such as "Staff" that the errors carry).
class JsonReader {
 public:
  using Value = nlohmann::json;

  // Fails unless json is an object. The value must outlive the reader.
  JsonReader(const nlohmann::json& json, QString model);

  const QString& model() const { return model_; }
  // The value of the key; nullptr when it is missing or null.
  const nlohmann::json* find(const char* key) const;
  // The value of the key, of any kind; fails when it is missing or null.
  const nlohmann::json& required(const char* key) const;

  QString requiredText(const char* key) const;
  std::optional<QString> optionalText(const char* key) const;
  QString text(const char* key, const QString& fallback = {}) const { return optionalText(key).value_or(fallback); }
  // The text of the key as optionalText reads it, for the values that repeat from model to model
  // (statuses, names of dishes): a short text read so before on this thread is that very text,
  // shared rather than made anew.
  std::optional<QString> optionalSharedText(const char* key) const;
  QString sharedText(const char* key, const QString& fallback = {}) const {
    return optionalSharedText(key).value_or(fallback);
  }

  bool boolean(const char* key, bool fallback = false) const;

  // Only a JSON integer within the signed 64-bit range: 12000 passes, 12000.0 and 12000.5 fail.
  qint64 requiredInteger(const char* key) const;
  std::optional<qint64> optionalInteger(const char* key) const;
  qint64 integer(const char* key, qint64 fallback = 0) const { return optionalInteger(key).value_or(fallback); }
  // Any JSON number, its fraction dropped towards zero; the result must lie in the signed 64-bit
  // range.
  qint64 truncatedInteger(const char* key, qint64 fallback = 0) const;
  // An amount of whole đồng: an integer as integer() reads it (12000.0 fails).
  qint64 money(const char* key, qint64 fallback = 0) const { return integer(key, fallback); }

  // Any JSON number as a double (12 and 12.5 alike).
  std::optional<double> optionalReal(const char* key) const;
  double real(const char* key, double fallback = 0) const { return optionalReal(key).value_or(fallback); }

  // An ISO 8601 text as tryParseDateTime reads it; a text it cannot read fails.
  QDateTime requiredDateTime(const char* key) const;
  std::optional<QDateTime> optionalDateTime(const char* key) const;
  // A text as tryParseDateTime reads it; a text it cannot read gives none (a value that is not a
  // text still fails).
  std::optional<QDateTime> tolerantDateTime(const char* key) const;

  // The text form of any value: a text as it is, a number in its digits, a boolean as true or
  // false; the empty text when missing.
  QString textForm(const char* key) const;

  // The value of the key when it is an object, nullptr when missing; another kind fails.
  const nlohmann::json* optionalObject(const char* key) const;
  // The value of the key when it is a list, nullptr when missing; another kind fails.
  const nlohmann::json* optionalList(const char* key) const;

  // The object as a lenient reader, for the keys that the model reads leniently.
  LenientJsonReader lenient() const { return LenientJsonReader(json_); }

  // A list whose every item is a text; missing gives the empty list.
  QStringList texts(const char* key) const;
  // The list's items that are texts, the others left out; missing gives the empty list (a value
  // that is not a list still fails).
  QStringList textsSkippingOthers(const char* key) const;
  // The list's items that are objects, each read by `read`, the others left out (and the items
  // for which a `read` that gives an optional gives none); missing gives the empty list (a value
  // that is not a list still fails, and so does a failing read).
  template <typename Read>
  QList<detail::ReadItem<Read>> objectsSkippingOthers(const char* key, Read read) const {
    const nlohmann::json* value = optionalList(key);
    return value ? LenientJsonReader(*value).objects(read) : QList<detail::ReadItem<Read>>{};
  }
  // A list whose every item is a number (as a double) or null (none); missing gives the empty
  // list.
  QList<std::optional<double>> optionalReals(const char* key) const;
  // A list of models, each item read by `read` (for instance Order::fromJson), whose failure
  // fails the read; missing gives the empty list.
  template <typename Read>
  auto list(const char* key, Read read) const
      -> QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> {
    QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> items;
    const nlohmann::json* value = optionalList(key);
    if (!value) return items;
    items.reserve(static_cast<qsizetype>(value->size()));
    for (const nlohmann::json& item : *value) items.push_back(read(item));
    return items;
  }

  [[noreturn]] void fail(const char* key, const QString& problem) const;

 private:
  const nlohmann::json& json_;
  QString model_;
};

// A reply body that is a list of models, each item read by `read`, whose failure fails the read;
// null gives the empty list when nullIsEmpty, anything else that is not a list fails with a
// JsonFormatError of `model`.
template <typename Read>
auto readModelList(const nlohmann::json& body, const QString& model, Read read, bool nullIsEmpty)
    -> QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> {
  QList<std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>> items;
  if (body.is_null() && nullIsEmpty) return items;
  if (!body.is_array()) throw JsonFormatError(model, QString(), QStringLiteral("is not a list"));
  items.reserve(static_cast<qsizetype>(body.size()));
  for (const nlohmann::json& item : body) items.push_back(read(item));
  return items;
}

// A time that never fails the read: a non-empty text as tryParseDateTime reads it; a missing key,
// a value of another kind and a text it cannot read give none.
std::optional<QDateTime> lenientDateTime(const JsonReader& in, const char* key);

}  // namespace corvel
