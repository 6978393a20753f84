/*
 * Searches the route table for the chain of routes that uses up a location's path segments, and
 * checks tables for mistakes. matchRoutes parses the location and hands its segments to Matcher,
 * where match walks a list of siblings and tryRoute tests one route, then calls match on its
 * children. Both write to one shared MatchList, so a try that fails has to leave it as it was.
 */
#include "platform/router/route_matcher.h"

#include "platform/router/location.h"

#include <stdexcept>

namespace corvel::platform {
namespace {

QStringList patternSegments(const QString& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

QString joinPattern(const QString& parent, const QString& child) {
  const QStringList segments = patternSegments(parent) + patternSegments(child);
  return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

struct Matcher {
  const QStringList& segments;  // as written in the location
  MatchList& out;

  // Tries `routes` on the segments from `position`; fills `out` and answers true on a full match.
  bool match(const std::vector<Route>& routes, qsizetype position, const QString& parentPattern, bool topLevel) {
    for (std::size_t i = 0; i < routes.size(); ++i) {
      const Route& route = routes[i];
      if (route.isShell()) {
        if (!topLevel) continue;
        // A shell uses up no segment, and its children start from an empty parent pattern because
        // their paths are absolute. The shell is recorded after a full match only, so a failed try
        // leaves no trace of it.
        if (match(route.routes, position, QString(), false)) {
          out.shell = &route;
          out.shellIndex = static_cast<int>(i);
          return true;
        }
        continue;
      }
      if (tryRoute(route, position, parentPattern)) return true;
    }
    return false;
  }

  bool tryRoute(const Route& route, qsizetype position, const QString& parentPattern) {
    const QStringList pattern = patternSegments(route.path);
    // Also keeps the index into segments below in range.
    if (position + pattern.size() > segments.size()) return false;
    QMap<QString, QString> parameters;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
      const QString& part = pattern[k];
      // Decoded after the path was split, so "/orders/a%2Fb" gives ":orderId" the value "a/b" as
      // one segment.
      const QString decoded = decodeComponent(segments[position + k]);
      if (part.startsWith(QLatin1Char(':'))) {
        parameters.insert(part.mid(1), decoded);
      } else if (part != decoded) {
        return false;
      }
    }
    const qsizetype end = position + pattern.size();
    const QString fullPath = joinPattern(parentPattern, route.path);
    // A child may reuse a parent's parameter name and overwrite its value, so backing out restores
    // a whole copy instead of removing keys.
    const QMap<QString, QString> before = out.pathParameters;
    out.pathParameters.insert(parameters);
    out.matches.push_back(RouteMatch{&route, QLatin1Char('/') + segments.mid(0, end).join(QLatin1Char('/')), fullPath});
    // The path "/" has no segments: it matches the location "/" here, and for "/a" it passes the
    // unchanged position on to its children.
    if (end == segments.size()) return true;
    if (match(route.routes, end, fullPath, false)) return true;
    out.matches.pop_back();
    out.pathParameters = before;
    return false;
  }
};

void validate(const std::vector<Route>& routes, bool absolute, bool topLevel) {
  for (const Route& route : routes) {
    if (route.isShell()) {
      if (!topLevel) throw std::invalid_argument("a shell route may stand among the top-level routes only");
      if (!route.path.isEmpty()) throw std::invalid_argument("a shell route has no path");
      validate(route.routes, true, false);
      continue;
    }
    const std::string path = route.path.toStdString();
    if (!route.builder) throw std::invalid_argument("the route " + path + " has no page builder");
    if (absolute != route.path.startsWith(QLatin1Char('/'))) {
      throw std::invalid_argument(absolute ? "the route " + path + " needs an absolute path"
                                           : "the child route " + path + " needs a relative path");
    }
    for (const QString& part : patternSegments(route.path)) {
      if (part == QLatin1String(":"))
        throw std::invalid_argument("the route " + path + " has a parameter without a name");
    }
    validate(route.routes, false, false);
  }
}

}  // namespace

// The matches point into `routes`, so the table must outlive the result and keep its elements in
// place.
MatchList matchRoutes(const std::vector<Route>& routes, const QString& location) {
  const ParsedLocation parsed = parseLocation(location);
  MatchList out;
  Matcher matcher{parsed.segments, out};
  if (!matcher.match(routes, 0, QString(), true)) return MatchList{};
  return out;
}

void validateRoutes(const std::vector<Route>& routes) { validate(routes, true, true); }

}  // namespace corvel::platform
