#pragma once
// Finds the chain of routes that a location reaches, in declaration order, depth first: a route whose
// pattern matches the start of the path tries its children on the rest, and the search backs out of
// a route whose children cannot take the rest.

#include "platform/router/route.h"

#include <QMap>
#include <QString>
#include <vector>

namespace corvel::platform {

struct RouteMatch {
  const Route* route = nullptr;
  QString matchedLocation;  // "/me" for the parent page of "/me/profile"
  QString fullPath;         // the pattern down to this route ("/orders/:orderId")
};

struct MatchList {
  std::vector<RouteMatch> matches;        // outermost first; the last one is the page on top
  const Route* shell = nullptr;           // the shell route that holds every match, if any
  int shellIndex = -1;                    // its position among the top-level routes
  QMap<QString, QString> pathParameters;  // decoded

  bool isEmpty() const { return matches.empty(); }
};

// The routes that `location` reaches (an empty list when none does). A ":name" segment takes one
// non-empty path segment; literal segments compare with the decoded path segment.
MatchList matchRoutes(const std::vector<Route>& routes, const QString& location);

// Throws std::invalid_argument when the table is malformed: a route without a page builder, a
// top-level or shell child path that is not absolute, a child path that is, a parameter without a
// name, or a shell route below the top level.
void validateRoutes(const std::vector<Route>& routes);

}  // namespace corvel::platform
