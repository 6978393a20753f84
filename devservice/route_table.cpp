/*
 * Matches one pattern to a path segment by segment and counts the literal ones, by which
 * RouteTable::find() ranks rivals.
 */
#include "devservice/route_table.h"

namespace corvel::devservice {

std::optional<RouteMatch> matchRoute(const QString& pattern, const QString& path) {
  const QStringList want = pattern.split(QLatin1Char('/'));
  const QStringList have = path.split(QLatin1Char('/'));
  if (want.size() != have.size()) return std::nullopt;
  RouteMatch match;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& segment = want[i];
    if (segment.size() > 1 && segment.startsWith(QLatin1Char(':'))) {
      if (have[i].isEmpty()) return std::nullopt;
      match.params.insert(segment.mid(1), QUrl::fromPercentEncoding(have[i].toUtf8()));
    } else if (segment == have[i]) {
      // The leading "/" yields an empty first segment that counts as literal: "/orders/:id" on
      // "/orders/42" scores 2.
      ++match.literalSegments;
    } else {
      return std::nullopt;
    }
  }
  return match;
}

}  // namespace corvel::devservice
