#include "app/core/net/path_segment.h"

#include <QUrl>

namespace corvel {

QString pathSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace corvel
