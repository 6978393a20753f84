#pragma once
// The lenient readers, for the values from outside that must never fail a read: socket frames and
// their fields, error bodies, cached or stored JSON, and the fields the service may send in any
// kind. A lenient reader wraps any JSON value (an object, a list, a text, null, …); every accessor
// gives the value when it is of the kind asked for and none (or the empty form) for a missing key,
// null and any other kind. Nothing here throws. The strict readers (json_reader.h) are for the
// models whose wrong kinds fail the read.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

namespace corvel {
namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
  using type = T;
};

// What `Read` gives for one value.
template <typename Read>
using ReadResult = std::decay_t<std::invoke_result_t<Read, const nlohmann::json&>>;
// What a list of items read by `Read` holds: the value of an optional result, the result otherwise.
template <typename Read>
using ReadItem = typename std::conditional_t<IsOptional<ReadResult<Read>>::value, IsOptional<ReadResult<Read>>,
                                             std::type_identity<ReadResult<Read>>>::type;

// Appends what `read` gives for `item` to `items`; a none of an optional result is left out.
template <typename Read, typename Item>
void appendRead(QList<Item>& items, Read& read, const nlohmann::json& item) {
  if constexpr (IsOptional<ReadResult<Read>>::value) {
    if (auto value = read(item)) items.push_back(std::move(*value));
  } else {
    items.push_back(read(item));
  }
}

}  // namespace detail

class LenientJsonReader {
 public:
  // Any value; it must outlive the reader.
  explicit LenientJsonReader(const nlohmann::json& json) : json_(json) {}

  const nlohmann::json& value() const { return json_; }
  bool isObject() const { return json_.is_object(); }
  bool isList() const { return json_.is_array(); }
  bool isNull() const { return json_.is_null(); }

  // The value of `key` when this is an object that holds it and it is not null; nullptr otherwise.
  const nlohmann::json* find(const char* key) const;
  bool has(const char* key) const { return find(key) != nullptr; }
  // The value of `key` (null when missing, or when this is no object), to read further.
  LenientJsonReader at(const char* key) const;

  // This value as a text (cut to the readers' bound); none for another kind.
  std::optional<QString> text() const;
  // This value as a JSON integer within the signed 64-bit range; none otherwise (12.0 too).
  std::optional<qint64> integer() const;
  // Any JSON number as a double (12 and 12.5 alike); none otherwise.
  std::optional<double> real() const;
  // True only for JSON true.
  bool isTrue() const { return json_.is_boolean() && json_.get<bool>(); }
  // A text as tryParseDateTime reads it; none for another kind and for a text it cannot read.
  std::optional<QDateTime> dateTime() const;
  // The text form of any value: a text as it is, any other value as its JSON text; the empty text
  // for null.
  QString textForm() const;
  // The items of this list that are texts; the empty list when this is no list.
  QStringList texts() const;
  // The items of this list that are objects, each read by `read` (for instance a model's
  // tryParse); a read that gives none leaves its item out. The empty list when this is no list.
  template <typename Read>
  QList<detail::ReadItem<Read>> objects(Read read) const {
    QList<detail::ReadItem<Read>> items;
    if (!json_.is_array()) return items;
    for (const nlohmann::json& item : json_) {
      if (item.is_object()) detail::appendRead(items, read, item);
    }
    return items;
  }

  // The same, of the value of `key`.
  std::optional<QString> text(const char* key) const { return at(key).text(); }
  // The text of `key` when it is not empty; none otherwise.
  std::optional<QString> nonEmptyText(const char* key) const;
  std::optional<qint64> integer(const char* key) const { return at(key).integer(); }
  bool isTrue(const char* key) const { return at(key).isTrue(); }
  std::optional<QDateTime> dateTime(const char* key) const { return at(key).dateTime(); }
  QStringList texts(const char* key) const { return at(key).texts(); }
  template <typename Read>
  QList<detail::ReadItem<Read>> objects(const char* key, Read read) const {
    return at(key).objects(read);
  }

 private:
  const nlohmann::json& json_;
};

// A reply body that is an object, read by `read`; a body of any other kind gives the read's empty
// value (its type's default, or none).
template <typename Read>
detail::ReadResult<Read> readObjectOr(const nlohmann::json& body, Read read) {
  if (!body.is_object()) return detail::ReadResult<Read>{};
  return read(body);
}

// The JSON of a text from outside (a frame, a stored value); null when it is no JSON or JSON the
// decoder cannot hold.
nlohmann::json parseJsonOrNull(const QString& text);

}  // namespace corvel
