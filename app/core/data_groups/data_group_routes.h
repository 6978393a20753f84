#pragma once
// Which data groups a request to the service makes stale: one fixed, ordered table of path
// patterns, each with the groups it names (possibly none).

#include "app/core/data_groups/nhom_du_lieu.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <utility>

namespace corvel {

// One route: a case-sensitive pattern over the request path and the groups it names, in order.
using DataGroupRoute = std::pair<QRegularExpression, QList<NhomDuLieu>>;

// The 29 routes, in the order they are tried; compiled once.
const QList<DataGroupRoute>& dataGroupRoutes();

// The groups that a completed request of `method` on `path` makes stale: empty for GET, HEAD and
// OPTIONS (any case) and for a route that names nothing; none when no route matches. A query
// string is cut off the path first; the first matching route decides.
std::optional<QList<NhomDuLieu>> dataGroupsForRequest(const QString& method, const QString& path);

}  // namespace corvel
