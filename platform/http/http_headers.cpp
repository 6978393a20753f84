/*
 * Stores headers as an ordered list of name and value pairs, comparing names without regard to
 * case. Setting a name leaves one entry for it, while adding permits repeats, so a lookup can ask
 * for the first match or for all.
 */
#include "platform/http/http_headers.h"

namespace corvel::platform::http {
namespace {

bool sameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) set(entry.first, entry.second);
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
  qsizetype at = -1;
  // The first match is overwritten in place and later ones are removed; i then stays, as the next
  // entry slides into it. Setting a to 9 in A:1, B:2, a:3 gives a:9, B:2.
  for (qsizetype i = 0; i < entries_.size();) {
    if (sameName(entries_[i].first, name)) {
      if (at < 0) {
        at = i;
        entries_[i] = {name, value};
        ++i;
      } else {
        entries_.removeAt(i);
      }
    } else {
      ++i;
    }
  }
  if (at < 0) entries_.append({name, value});
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) { entries_.append({name, value}); }

void HttpHeaders::remove(QByteArrayView name) {
  entries_.removeIf([name](const Entry& entry) { return sameName(entry.first, name); });
}

// On an equal name the value from other wins, and a name repeated in other keeps just its last
// value.
void HttpHeaders::setAll(const HttpHeaders& other) {
  for (const Entry& entry : other.entries_) set(entry.first, entry.second);
}

bool HttpHeaders::contains(QByteArrayView name) const { return value(name).has_value(); }

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const {
  for (const Entry& entry : entries_) {
    if (sameName(entry.first, name)) return entry.second;
  }
  return std::nullopt;
}

QList<QByteArray> HttpHeaders::values(QByteArrayView name) const {
  QList<QByteArray> found;
  for (const Entry& entry : entries_) {
    if (sameName(entry.first, name)) found.append(entry.second);
  }
  return found;
}

}  // namespace corvel::platform::http
