#include "app/features/leave/leave_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/net/path_segment.h"
#include "app/core/session_scope/keep_for_session.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

using platform::http::HttpResponse;

namespace {

const QString leaveRequestsPath = QStringLiteral("/me/leave-requests");

std::shared_ptr<LeaveRepository> buildLeaveRepository(platform::Ref ref) {
  return std::make_shared<LeaveRepository>(*ref.watch(apiClientProvider));
}

QCoro::Task<QList<LeaveRequest>> loadLeaveRequests(platform::Ref ref) {
  keepForSession(ref, leaveRequestsProvider);
  const std::shared_ptr<LeaveRepository> repository = ref.read(leaveRepositoryProvider);
  co_return co_await repository->fetchLeaveRequests();
}

QCoro::Task<QList<LeaveBalance>> loadLeaveBalances(platform::Ref ref) {
  keepForSession(ref, leaveBalancesProvider);
  const std::shared_ptr<LeaveRepository> repository = ref.read(leaveRepositoryProvider);
  co_return co_await repository->fetchLeaveBalances();
}

}  // namespace

nlohmann::json leaveRequestBody(const QString& clientRequestId, const QString& typeId, const QString& fromDate,
                                const QString& toDate, const QString& reason) {
  nlohmann::json body = {{"type_id", typeId.toStdString()},
                         {"from_date", fromDate.toStdString()},
                         {"to_date", toDate.toStdString()},
                         {"half_day", false},
                         {"reason", reason.toStdString()}};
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

QCoro::Task<> LeaveRepository::createLeaveRequest(QString clientRequestId, QString typeId, QString fromDate,
                                                  QString toDate, QString reason) const {
  (void)co_await client_.post(leaveRequestsPath, leaveRequestBody(clientRequestId, typeId, fromDate, toDate, reason));
}

QCoro::Task<> LeaveRepository::cancelLeaveRequest(QString id) const {
  (void)co_await client_.post(leaveRequestsPath + QLatin1Char('/') + pathSegment(id) + QStringLiteral("/cancel"));
}

const platform::Provider<std::shared_ptr<LeaveRepository>> leaveRepositoryProvider{
    buildLeaveRepository, {.name = QStringLiteral("leaveRepositoryProvider")}};

const platform::FutureProvider<QList<LeaveRequest>> leaveRequestsProvider{
    loadLeaveRequests, {.name = QStringLiteral("leaveRequestsProvider"), .autoDispose = true}};

const platform::FutureProvider<QList<LeaveBalance>> leaveBalancesProvider{
    loadLeaveBalances, {.name = QStringLiteral("leaveBalancesProvider"), .autoDispose = true}};

}  // namespace corvel
