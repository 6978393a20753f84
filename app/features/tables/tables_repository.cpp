/*
 * Sends each repository call as one request and turns the reply's JSON into the models. Small
 * helpers build the paths and bodies before the request, and the reply is parsed after the wait.
 * Opening a session also depends on the HTTP status, and closing one drops the reply.
 */
#include "app/features/tables/tables_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

using platform::http::HttpResponse;

namespace {

// Only the id is encoded; the tail is appended as it is and has to bring its own slash. The id
// "a/b" with the tail "/close" gives "/table-sessions/a%2Fb/close", so an id cannot add path
// levels.
QString tableSessionPath(const QString& sessionId, const QString& tail) {
  return QStringLiteral("/table-sessions/") + pathSegment(sessionId) + tail;
}

// Built outside the coroutines: GCC 12 cannot initialise a JSON object in a coroutine frame.
nlohmann::json tableOrderBody(const QString& clientOrderId, const nlohmann::json& items) {
  // The JSON library reads a list of pairs that each begin with a string as an object, so this is
  // an object with the key "items", not a nested array.
  nlohmann::json body = {{"items", items}};
  if (!clientOrderId.isEmpty()) body["client_order_id"] = clientOrderId.toStdString();
  return body;
}

nlohmann::json openSessionBody(const QString& storeId, const QString& tableId, qint64 guestCount) {
  return {{"store_id", storeId.toStdString()}, {"table_id", tableId.toStdString()}, {"guest_count", guestCount}};
}

}  // namespace

QList<TableStatus> parseTableStatusesReply(const nlohmann::json& body) {
  const QString model = QStringLiteral("tables status reply");
  // The list itself, or an object that holds it under "tables"; anything else is no table.
  const LenientJsonReader reply(body);
  // An object without a "tables" list ends at the next test and gives no tables, just like a body
  // that is neither object nor list.
  const LenientJsonReader tables = reply.isObject() ? reply.at("tables") : reply;
  if (!tables.isList()) return {};
  return readModelList(tables.value(), model, &TableStatus::fromJson, false);
}

// The id is taken by value, here and in the calls below, so it lives in the coroutine's frame and
// does not depend on the caller's string during the wait.
QCoro::Task<QList<TableStatus>> HttpTablesRepository::fetchTableStatuses(QString storeId) {
  const HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/tables/status")));
  co_return parseTableStatusesReply(reply.body);
}

QCoro::Task<SessionOrdersSummary> HttpTablesRepository::fetchSessionOrders(QString sessionId) {
  const HttpResponse reply = co_await client_.get(tableSessionPath(sessionId, QStringLiteral("/orders")));
  co_return SessionOrdersSummary::fromJson(reply.body);
}

QCoro::Task<TableOrderResult> HttpTablesRepository::submitTableOrder(QString sessionId, QString clientOrderId,
                                                                     nlohmann::json items) {
  const HttpResponse reply = co_await client_.post(tableSessionPath(sessionId, QStringLiteral("/orders")),
                                                   tableOrderBody(clientOrderId, items));
  co_return TableOrderResult::fromJson(reply.body);
}

QCoro::Task<std::optional<OpenSessionConflict>> HttpTablesRepository::openTableSession(QString storeId, QString tableId,
                                                                                       qint64 guestCount) {
  const HttpResponse reply =
      co_await client_.post(QStringLiteral("/table-sessions"), openSessionBody(storeId, tableId, guestCount));
  // The body is parsed only for 200, the table that already had a session; a reply with 201, for
  // example, ends here with its body unread.
  if (reply.status != 200) co_return std::nullopt;
  co_return OpenSessionConflict::fromJson(reply.body);
}

// The reply is dropped but still awaited, so a failed request raises its error to the caller.
QCoro::Task<> HttpTablesRepository::closeTableSession(QString sessionId) {
  (void)co_await client_.patch(tableSessionPath(sessionId, QStringLiteral("/close")));
}

}  // namespace corvel
