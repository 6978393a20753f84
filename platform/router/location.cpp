/*
 * Splits a location into its path, query and decoded parameters, and puts such parts together
 * again. Locations that differ only in extra slashes, a fragment or an empty query come out as the
 * same text, so callers can compare them as strings. Path segments and the query stay
 * percent-encoded; the parameter map alone is decoded.
 */
#include "platform/router/location.h"

#include <QUrl>

namespace corvel::platform {

ParsedLocation parseLocation(const QString& location) {
  QString text = location;
  if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0) text.truncate(hash);

  ParsedLocation parsed;
  const qsizetype mark = text.indexOf(QLatin1Char('?'));
  const QString rawPath = mark < 0 ? text : text.left(mark);
  parsed.query = mark < 0 ? QString() : text.mid(mark + 1);
  parsed.segments = rawPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  parsed.path = QLatin1Char('/') + parsed.segments.join(QLatin1Char('/'));
  parsed.location = parsed.path;
  if (!parsed.query.isEmpty()) parsed.location += QLatin1Char('?') + parsed.query;

  // Splitting comes before decoding, so an encoded separator stays inside its value: "a=1%262&a=3"
  // gives a the value "1&2", and the second a is dropped. A pair without "=" gets an empty value,
  // and one without a name is skipped.
  const QStringList pairs = parsed.query.split(QLatin1Char('&'), Qt::SkipEmptyParts);
  for (const QString& pair : pairs) {
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    const QString name = decodeComponent(equals < 0 ? pair : pair.left(equals));
    const QString value = equals < 0 ? QString() : decodeComponent(pair.mid(equals + 1));
    if (!name.isEmpty() && !parsed.queryParameters.contains(name)) parsed.queryParameters.insert(name, value);
  }
  return parsed;
}

QString normalizeLocation(const QString& location) { return parseLocation(location).location; }

QString encodeQueryComponent(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString decodeComponent(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

QString locationWithQuery(const QString& path, const QList<QPair<QString, QString>>& query) {
  QStringList pairs;
  pairs.reserve(query.size());
  for (const auto& [name, value] : query) {
    pairs.append(encodeQueryComponent(name) + QLatin1Char('=') + encodeQueryComponent(value));
  }
  if (pairs.isEmpty()) return path;
  return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

}  // namespace corvel::platform
