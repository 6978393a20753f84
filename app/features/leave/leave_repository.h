#pragma once
// The client of the staff member's leave under "/me": requests, balances and types, filing a
// request and withdrawing one. Nothing is caught: a failed request, a reply of the wrong shape or
// a bad field goes to the caller.

#include "app/core/net/api_client.h"
#include "app/features/leave/leave_request.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class LeaveRepository {
 public:
  explicit LeaveRepository(ApiClient client) : client_(std::move(client)) {}

  // GET "/me/leave-requests"; the reply is a list of requests or null.
  [[nodiscard]] QCoro::Task<QList<LeaveRequest>> fetchLeaveRequests() const;
  // GET "/me/leave-balances"; the reply is a list of balances or null.
  [[nodiscard]] QCoro::Task<QList<LeaveBalance>> fetchLeaveBalances() const;
  // GET "/me/leave-types"; the reply is a list of types or null.
  [[nodiscard]] QCoro::Task<QList<LeaveType>> fetchLeaveTypes() const;
  // POST "/me/leave-requests" with leaveRequestBody; the reply is not read.
  [[nodiscard]] QCoro::Task<> createLeaveRequest(QString clientRequestId, QString typeId, QString fromDate,
                                                 QString toDate, QString reason) const;
  // POST "/me/leave-requests/{id}/cancel", no body; the reply is not read.
  [[nodiscard]] QCoro::Task<> cancelLeaveRequest(QString id) const;

 private:
  ApiClient client_;
};

// {"type_id", "from_date", "to_date", "half_day": false, "reason"} and "client_request_id" when the
// key is not empty. The reason is sent as given, empty too.
nlohmann::json leaveRequestBody(const QString& clientRequestId, const QString& typeId, const QString& fromDate,
                                const QString& toDate, const QString& reason);

// The items of a list reply: null is the empty list; anything else must be a list of objects.
QList<LeaveRequest> parseLeaveRequestsReply(const nlohmann::json& body);
QList<LeaveBalance> parseLeaveBalancesReply(const nlohmann::json& body);
QList<LeaveType> parseLeaveTypesReply(const nlohmann::json& body);

}  // namespace corvel
