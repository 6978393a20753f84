/*
 * Talks to the service about the signed-in member's leave. The three reads await a GET and pass
 * the reply body to a parse function, which has readModelList turn it into records through the
 * record's own fromJson. The two writes await a POST and drop the reply, so a caller that wants
 * the new state has to read the lists again. Nothing is cached between calls.
 */
#include "app/features/leave/leave_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

using platform::http::HttpResponse;

namespace {

// Shared by the list read, the filing POST and the cancel path built from it.
const QString leaveRequestsPath = QStringLiteral("/me/leave-requests");

}  // namespace

// Text goes in as UTF-8, which nlohmann::json needs to serialise it. half_day is fixed at false,
// so a request covers whole days.
nlohmann::json leaveRequestBody(const QString& clientRequestId, const QString& typeId, const QString& fromDate,
                                const QString& toDate, const QString& reason) {
  nlohmann::json body = {{"type_id", typeId.toStdString()},
                         {"from_date", fromDate.toStdString()},
                         {"to_date", toDate.toStdString()},
                         {"half_day", false},
                         {"reason", reason.toStdString()}};
  // An empty key leaves the field out instead of sending an empty string.
  if (!clientRequestId.isEmpty()) body["client_request_id"] = clientRequestId.toStdString();
  return body;
}

QList<LeaveRequest> parseLeaveRequestsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("leave requests reply"), &LeaveRequest::fromJson, true);
}

QList<LeaveBalance> parseLeaveBalancesReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("leave balances reply"), &LeaveBalance::fromJson, true);
}

QList<LeaveType> parseLeaveTypesReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("leave types reply"), &LeaveType::fromJson, true);
}

QCoro::Task<QList<LeaveRequest>> LeaveRepository::fetchLeaveRequests() const {
  const HttpResponse reply = co_await client_.get(leaveRequestsPath);
  co_return parseLeaveRequestsReply(reply.body);
}

QCoro::Task<QList<LeaveBalance>> LeaveRepository::fetchLeaveBalances() const {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/me/leave-balances"));
  co_return parseLeaveBalancesReply(reply.body);
}

QCoro::Task<QList<LeaveType>> LeaveRepository::fetchLeaveTypes() const {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/me/leave-types"));
  co_return parseLeaveTypesReply(reply.body);
}

// The strings are taken by value because the coroutine can outlive the caller's own copies.
QCoro::Task<> LeaveRepository::createLeaveRequest(QString clientRequestId, QString typeId, QString fromDate,
                                                  QString toDate, QString reason) const {
  (void)co_await client_.post(leaveRequestsPath, leaveRequestBody(clientRequestId, typeId, fromDate, toDate, reason));
}

// The id becomes one segment of the path, so id 42 posts to "/me/leave-requests/42/cancel".
QCoro::Task<> LeaveRepository::cancelLeaveRequest(QString id) const {
  (void)co_await client_.post(leaveRequestsPath + QLatin1Char('/') + pathSegment(id) + QStringLiteral("/cancel"));
}

}  // namespace corvel
