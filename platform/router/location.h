#pragma once
// Locations as the router reads them: a path, an optional query and nothing after "#".

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace corvel::platform {

struct ParsedLocation {
  QString location;                        // path + "?" + query (when there is a query)
  QString path;                            // "/" + the non-empty segments joined by "/": no trailing or doubled slashes
  QStringList segments;                    // as written (still percent-encoded)
  QString query;                           // as written, without the "?"
  QMap<QString, QString> queryParameters;  // decoded; the first of repeated names wins
};

ParsedLocation parseLocation(const QString& location);

// The location in the form the router compares and reports.
QString normalizeLocation(const QString& location);

// A text percent-encoded for use as a query name or value: everything but letters, digits and
// "-._~" is encoded, so "/inventory" gives "%2Finventory".
QString encodeQueryComponent(const QString& text);

// The percent-encoded text decoded (as UTF-8); malformed escapes are kept as written.
QString decodeComponent(const QString& text);

// path + "?" + the encoded name=value pairs joined by "&"; the path alone without pairs.
QString locationWithQuery(const QString& path, const QList<QPair<QString, QString>>& query);

}  // namespace corvel::platform
