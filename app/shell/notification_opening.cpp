/*
 * Turns the data of a tapped message into at most one opened screen. The cases are tried in a
 * fixed order, a route for the type, then a staff call, then an order, and the first match ends
 * the search even if its callback is unset. The routing functions are called without a check, so
 * they must be set; the tap callbacks may be empty.
 */
#include "app/shell/notification_opening.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace corvel {
namespace {

const QString staffCallType = QStringLiteral("STAFF_CALL");
const QString tablesRoute = QStringLiteral("/tables");

// Each notification route with the providers behind it, in invalidation order.
const std::vector<std::pair<QString, QStringList>>& routeProviders() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::pair<QString, QStringList>> table{
      {QStringLiteral("/home"), {QStringLiteral("attendanceStatusProvider")}},
      {QStringLiteral("/me/leave"), {QStringLiteral("leaveRequestsProvider"), QStringLiteral("leaveBalancesProvider")}},
      {QStringLiteral("/me/attendance"),
       {QStringLiteral("attendanceHistoryProvider"), QStringLiteral("attendanceStatusProvider")}},
      {QStringLiteral("/me/payslips"), {QStringLiteral("payslipsProvider")}},
      {QStringLiteral("/me/reviews"), {QStringLiteral("reviewsProvider")}},
      {QStringLiteral("/me/tickets"), {QStringLiteral("ticketsProvider")}},
      {QStringLiteral("/me/deliveries"), {QStringLiteral("deliveriesProvider")}},
      {QStringLiteral("/me/tasks"), {QStringLiteral("taskBoardProvider")}},
      {QStringLiteral("/me/support"), {QStringLiteral("supportInboxProvider")}},
  };
  return table;
}

// Keeps a missing key apart from an empty value, which the order id below depends on.
std::optional<QString> valueOf(const QMap<QString, QString>& data, const QString& key) {
  const auto found = data.constFind(key);
  if (found == data.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace

void refreshForRoute(const QString& route, const InvalidateNamedProvider& invalidate) {
  for (const auto& [known, providers] : routeProviders()) {
    if (known != route) continue;
    for (const QString& provider : providers) invalidate(provider);
    return;
  }
}

void openFromNotification(const QMap<QString, QString>& data, const PushRouting& routing, const NotificationTaps& taps,
                          const InvalidateNamedProvider& invalidate) {
  routing.refreshNoticesOnSystemPush(data);
  const QString type = valueOf(data, QStringLiteral("type")).value_or(QString());
  const std::optional<QString> scope = valueOf(data, QStringLiteral("support_scope"));

  if (const std::optional<QString> route = routing.routeForPushType(type, scope)) {
    // Passes the bare route, before the workplace parameter is added: the table compares exactly,
    // so a route with a parameter would match nothing.
    refreshForRoute(*route, invalidate);
    if (taps.openRouteCallback()) taps.openRouteCallback()(routing.withWorkplaceParam(type, *route, data));
    return;
  }
  if (type == staffCallType) {
    if (taps.openRouteCallback()) taps.openRouteCallback()(tablesRoute);
    return;
  }
  if (routing.isOrderPushType(type)) {
    // The order id, or the reference id only when the message has no order id at all.
    std::optional<QString> id = valueOf(data, QStringLiteral("order_id"));
    // An empty order id still counts as present: with order_id "" and ref_id "17" there is no
    // fallback, and nothing opens.
    if (!id) id = valueOf(data, QStringLiteral("ref_id"));
    if (id && !id->isEmpty() && taps.openOrderCallback()) taps.openOrderCallback()(*id);
  }
}

}  // namespace corvel
