#include "app/core/net/path_segment.h"

#include <QUrl>

namespace corvel {

QString pathSegment(const QString& text) {
  // QUrl reads "%2E" back as "." and then drops dot segments ("/orders/.." becomes "/"): a dot
  // segment goes in encoded twice, so it stays one segment that names no entry.
  if (text == QLatin1String(".")) return QStringLiteral("%252E");
  if (text == QLatin1String("..")) return QStringLiteral("%252E%252E");
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace corvel
