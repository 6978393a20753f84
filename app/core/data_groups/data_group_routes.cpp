/*
 * Maps a request to the data groups it makes stale by trying a fixed list of path patterns from
 * top to bottom. dataGroupsForRequest first sorts out the reading methods, then cuts the query and
 * returns the groups of the first pattern that matches. An empty list means the request is known
 * to affect nothing, while no value means the table does not cover the path.
 */
#include "app/core/data_groups/data_group_routes.h"

#include "app/core/data_groups/data_groups.h"

namespace corvel {
namespace {

// optimize compiles the pattern at once, so the cost falls when the table is built and not during
// matching.
DataGroupRoute dataGroupRoute(const char* pattern, QList<NhomDuLieu> groups) {
  QRegularExpression expression(QString::fromLatin1(pattern));
  expression.optimize();
  return {std::move(expression), std::move(groups)};
}

}  // namespace

const QList<DataGroupRoute>& dataGroupRoutes() {
  using enum NhomDuLieu;
  // Order matters where patterns overlap: "/auth/switch-workplace" also matches "^/auth/", which
  // names no groups, so the specific route must stay above it. "[^/]+" stands for exactly one path
  // segment, such as an id.
  static const QList<DataGroupRoute> routes{
      dataGroupRoute("^/attendance/presence$", {}),
      dataGroupRoute("^/attendance/(clock-in|clock-out|[^/]+/clockout-claim)$", {ca}),
      dataGroupRoute("^/me/assignments/[^/]+/reject$", {ca}),
      dataGroupRoute("^/me/leave-requests(/[^/]+/cancel)?$", {nghiPhep, ca}),
      dataGroupRoute("^/me/tasks/[^/]+/(claim|done|cant-do)$", {viec}),
      dataGroupRoute("^/me/tickets(/[^/]+/cancel)?$", {yeuCau}),
      dataGroupRoute("^/me/employee$", {hoSo}),
      dataGroupRoute("^/me/account/contact$", {hoSo}),
      dataGroupRoute("^/me/account/deletion-request$", {hoSo}),
      dataGroupRoute("^/me/join-store$", {hoSo}),
      dataGroupRoute("^/me/account$", {}),
      dataGroupRoute("^/me/terms/accept$", {}),
      dataGroupRoute("^/me/invite-preview$", {}),
      dataGroupRoute("^/me/support/(messages|read)$", {}),
      dataGroupRoute("^/auth/switch-workplace$", allDataGroups()),
      dataGroupRoute("^/auth/", {}),
      dataGroupRoute("^/devices/register$", {}),
      dataGroupRoute("^/stores/[^/]+/deliveries/[^/]+/(claim|deliver|return)$", {giaoHang, don}),
      dataGroupRoute("^/stores/[^/]+/table-sessions/[^/]+/charge/paid$", {ban, don}),
      dataGroupRoute("^/stores/[^/]+/staff-calls/[^/]+/handle$", {ban}),
      dataGroupRoute("^/stores/[^/]+/settings/accepting-orders$", {}),
      dataGroupRoute("^/stores/[^/]+/uploads/[^/]+$", {}),
      dataGroupRoute("^/stores/[^/]+/inventory/items$", {kho}),
      dataGroupRoute("^/inventory/items/[^/]+(/adjust)?$", {kho}),
      dataGroupRoute("^/stores/[^/]+/(menu/categories|menu/items|option-groups)$", {thucDon}),
      dataGroupRoute("^/menu/", {thucDon}),
      dataGroupRoute("^/(orders|order-items)/[^/]+/(status|cancel)$", {don, ban, kho, giaoHang}),
      dataGroupRoute("^/payments(/[^/]+/(confirm|refund))?$", {ban, don}),
      dataGroupRoute("^/table-sessions(/[^/]+/(close|checkout|orders))?$", {ban, don}),
  };
  return routes;
}

std::optional<QList<NhomDuLieu>> dataGroupsForRequest(const QString& method, const QString& path) {
  const QString upper = method.toUpper();
  if (upper == QLatin1String("GET") || upper == QLatin1String("HEAD") || upper == QLatin1String("OPTIONS")) {
    return QList<NhomDuLieu>{};
  }
  const qsizetype query = path.indexOf(QLatin1Char('?'));
  // Many patterns end in "$", so a query left on the path would stop them matching.
  // "/orders/7/status?x=1" becomes "/orders/7/status" and gives don, ban, kho and giaoHang.
  const QString pathPart = query < 0 ? path : path.left(query);
  for (const auto& [pattern, groups] : dataGroupRoutes()) {
    if (pattern.match(pathPart).hasMatch()) return groups;
  }
  return std::nullopt;
}

}  // namespace corvel
