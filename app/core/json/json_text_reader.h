#pragma once
// The strict reader of a model straight from the text of its JSON object, for the models read by
// the thousand (an order list's orders): the text's tokens (scanJsonTokens) stand in for a decoded
// document, keys are compared as bytes, and only the texts a model keeps become QStrings. It reads
// by JsonReader's very rules (json_field_rules.h), with the same values and the same errors; a
// model reads itself through a template over the reader, so that one code reads it both ways.
// Where the decoded document alone can tell a value (the JSON text of a decimal, a list or an
// object), the reading starts again on the decoded document: readJsonText does both.

#include "app/core/json/json_list_items.h"
#include "app/core/json/json_reader.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>

namespace corvel {

// The tokens of one JSON text that the strict check takes plainly; the text must outlive them.
class JsonText {
 public:
  explicit JsonText(QByteArrayView text);
  ~JsonText();
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  // False when the check did not take the text (then there are no tokens).
  bool isRead() const { return read_; }
  QByteArrayView text() const { return text_; }
  const JsonToken& at(quint32 index) const { return tokens_[index]; }

 private:
  QByteArrayView text_;
  std::vector<JsonToken> tokens_;
  bool read_ = false;
};

// One value of a JsonText (which it must not outlive).
class JsonTextValue {
 public:
  JsonTextValue(const JsonText& text, quint32 index) : text_(&text), index_(index) {}

  const JsonToken& token() const { return text_->at(index_); }
  // Its bytes: a text's between its quotes, escapes as they are.
  QByteArrayView bytes() const { return text_->text().sliced(token().start, token().size); }
  // The first item of a list or an object's first key; past the end when it holds none.
  JsonTextValue first() const { return {*text_, index_ + 1}; }
  // The value after this one and all it holds.
  JsonTextValue next() const { return {*text_, token().next}; }
  // Whether this lies before the end of `container`'s contents.
  bool isWithin(const JsonTextValue& container) const { return index_ < container.token().next; }
  qsizetype count() const;
  quint32 index() const { return index_; }
  // Another value of the same text.
  JsonTextValue at(quint32 index) const { return {*text_, index}; }

 private:
  const JsonText* text_;
  quint32 index_;
};

namespace detail {
// Thrown by a JsonTextReader for a value that only the decoded document tells.
struct JsonTextNotPlain {};
}  // namespace detail

// One JSON object of the model `model`, read from its tokens as JsonReader reads its document.
class JsonTextReader {
 public:
  using Value = JsonTextValue;

  // Fails unless the value is an object.
  JsonTextReader(const JsonTextValue& value, QString model);

  const QString& model() const { return model_; }
  // The value of the key (the last of its name, as the decoder keeps); none when it is missing or
  // null.
  std::optional<JsonTextValue> find(const char* key) const;

  QString requiredText(const char* key) const;
  std::optional<QString> optionalText(const char* key) const;
  QString text(const char* key, const QString& fallback = {}) const { return optionalText(key).value_or(fallback); }
  std::optional<QString> optionalSharedText(const char* key) const;
  QString sharedText(const char* key, const QString& fallback = {}) const {
    return optionalSharedText(key).value_or(fallback);
  }
  bool boolean(const char* key, bool fallback = false) const;
  qint64 requiredInteger(const char* key) const;
  std::optional<qint64> optionalInteger(const char* key) const;
  qint64 integer(const char* key, qint64 fallback = 0) const { return optionalInteger(key).value_or(fallback); }
  qint64 truncatedInteger(const char* key, qint64 fallback = 0) const;
  qint64 money(const char* key, qint64 fallback = 0) const { return integer(key, fallback); }
  std::optional<double> optionalReal(const char* key) const;
  double real(const char* key, double fallback = 0) const { return optionalReal(key).value_or(fallback); }
  QDateTime requiredDateTime(const char* key) const;
  std::optional<QDateTime> optionalDateTime(const char* key) const;
  std::optional<QDateTime> tolerantDateTime(const char* key) const;
  QString textForm(const char* key) const;
  std::optional<JsonTextValue> optionalList(const char* key) const;

  // A list of models, each item read by `read`, whose failure fails the read; missing gives the
  // empty list.
  template <typename Read>
  auto list(const char* key, Read read) const
      -> QList<std::decay_t<std::invoke_result_t<Read, const JsonTextValue&>>> {
    QList<std::decay_t<std::invoke_result_t<Read, const JsonTextValue&>>> items;
    const std::optional<JsonTextValue> value = optionalList(key);
    if (!value) return items;
    items.reserve(value->count());
    for (JsonTextValue item = value->first(); item.isWithin(*value); item = item.next()) items.push_back(read(item));
    return items;
  }

  [[noreturn]] void fail(const char* key, const QString& problem) const;

 private:
  // One key of the object: a hash of its name as the decoder reads it, and its value's index.
  struct Member {
    quint32 hash;
    quint32 value;
  };
  static constexpr int memberCapacity = 48;
  static constexpr int slotCount = 64;  // a power of two above memberCapacity

  bool isKey(const JsonTextValue& name, QByteArrayView wanted) const;
  int slotOf(quint32 hash, QByteArrayView name) const;

  JsonTextValue object_;
  QString model_;
  // The object's keys, each name once (its last value); an object of more keys is searched in its
  // tokens. A slot holds 1 + the place of a member, 0 when empty.
  std::array<Member, memberCapacity> members_;
  std::array<quint8, slotCount> slots_{};
  int memberCount_ = 0;
  bool manyMembers_ = false;
};

// The model that `text` holds, read by `read` from a JsonTextReader of `model` over its tokens, or
// by `fromJson` from its decoded document where the tokens do not tell (see above); none when the
// decoder does not take the text. The read's errors go through as they are.
template <typename Read, typename FromJson>
auto readJsonText(QByteArrayView text, const QString& model, Read read, FromJson fromJson)
    -> std::optional<std::decay_t<std::invoke_result_t<FromJson, const nlohmann::json&>>> {
  {
    const JsonText tokens(text);
    if (tokens.isRead()) {
      try {
        return read(JsonTextReader(JsonTextValue(tokens, 0), model));
      } catch (const detail::JsonTextNotPlain&) {
      }
    }
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return fromJson(json);
}

}  // namespace corvel
