#pragma once
// Header fields of a request or a reply: kept in order, names compared without letter case.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace corvel::platform::http {

class HttpHeaders {
 public:
  using Entry = std::pair<QByteArray, QByteArray>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Entry> entries);

  // Replaces every field of that name with this one (placed where the first one was).
  void set(const QByteArray& name, const QByteArray& value);
  // Adds a field, keeping the others of the same name.
  void add(const QByteArray& name, const QByteArray& value);
  void remove(QByteArrayView name);
  // Sets every field of `other` over these.
  void setAll(const HttpHeaders& other);

  bool contains(QByteArrayView name) const;
  // The first value of the field; none when absent.
  std::optional<QByteArray> value(QByteArrayView name) const;
  QList<QByteArray> values(QByteArrayView name) const;

  const QList<Entry>& entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  qsizetype size() const { return entries_.size(); }

  friend bool operator==(const HttpHeaders&, const HttpHeaders&) = default;

 private:
  QList<Entry> entries_;
};

}  // namespace corvel::platform::http
