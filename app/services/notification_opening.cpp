/*
 * Turns a notification route into the provider names behind it and hands each name to the caller's
 * callback, which does the invalidating. The table is fixed once built, so calls share no changing
 * state.
 */
#include "app/services/notification_opening.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace corvel {
namespace {

// Each notification route with the providers behind it, in invalidation order.
const std::vector<std::pair<QString, QStringList>>& routeProviders() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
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

}  // namespace

void refreshForRoute(const QString& route, const InvalidateNamedProvider& invalidate) {
  for (const auto& [known, providers] : routeProviders()) {
    // Only the bare route matches: "/me/leave" yields two names, while "/me/leave?x=1" yields
    // none, so callers must pass the route before adding any query.
    if (known != route) continue;
    for (const QString& provider : providers) invalidate(provider);
    return;
  }
}

}  // namespace corvel
