/*
 * Settles a table session by building a path, awaiting one request and, for the two charge calls,
 * parsing the reply body into a TimeCharge.
 */
#include "app/features/tables/table_session_repository.h"

#include "app/auth/current_store.h"
#include "app/core/net/path_segment.h"

namespace corvel {
namespace {

// The tail is appended unencoded, so it brings its own slash: session "t1" with "/paid" gives
// "/table-sessions/t1/charge/paid" under the store's path, and an empty tail addresses the charge
// itself.
QString chargePath(const QString& storeId, const QString& sessionId, const QString& tail) {
  return storePath(storeId,
                   QStringLiteral("/table-sessions/") + pathSegment(sessionId) + QStringLiteral("/charge") + tail);
}

}  // namespace

QCoro::Task<TimeCharge> TableSessionRepository::fetchTimeCharge(QString storeId, QString sessionId) const {
  const platform::http::HttpResponse reply = co_await client_.get(chargePath(storeId, sessionId, QString()));
  co_return TimeCharge::fromJson(reply.body);
}

QCoro::Task<TimeCharge> TableSessionRepository::markTimeChargePaid(QString storeId, QString sessionId) const {
  const platform::http::HttpResponse reply =
      co_await client_.post(chargePath(storeId, sessionId, QStringLiteral("/paid")));
  co_return TimeCharge::fromJson(reply.body);
}

// Unlike the charge calls, this path has no store part.
QCoro::Task<> TableSessionRepository::checkoutSession(QString sessionId) const {
  (void)co_await client_.post(QStringLiteral("/table-sessions/") + pathSegment(sessionId) +
                              QStringLiteral("/checkout"));
}

}  // namespace corvel
