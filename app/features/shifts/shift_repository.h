#pragma once
// The client of the staff member's shift assignments. ShiftRepository is the interface its users
// hold (tests put a fake in); HttpShiftRepository sends each call as one request on the app's
// ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/shifts/next_shift.h"
#include "app/features/shifts/shift_assignment.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

class ShiftRepository {
 public:
  virtual ~ShiftRepository() = default;

  // GET "/me/assignments" with the query "from" and, when given, "to" (days "yyyy-MM-dd"); the
  // reply is a list of assignments or null.
  [[nodiscard]] virtual QCoro::Task<QList<ShiftAssignment>> fetchAssignments(QString from,
                                                                             std::optional<QString> to) = 0;
  // GET "/me/next-shifts", no query; the reply is an object with the list "shifts".
  [[nodiscard]] virtual QCoro::Task<QList<NextShift>> fetchNextShifts() = 0;
  // POST "/me/assignments/{id}/reject" with {"reason": reason}; the reply is the declined
  // assignment.
  [[nodiscard]] virtual QCoro::Task<ShiftAssignment> rejectAssignment(QString id, QString reason) = 0;
};

class HttpShiftRepository final : public ShiftRepository {
 public:
  explicit HttpShiftRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<ShiftAssignment>> fetchAssignments(QString from, std::optional<QString> to) override;
  [[nodiscard]] QCoro::Task<QList<NextShift>> fetchNextShifts() override;
  [[nodiscard]] QCoro::Task<ShiftAssignment> rejectAssignment(QString id, QString reason) override;

 private:
  ApiClient client_;
};

// The assignments of a reply: null is the empty list; anything else must be a list of objects.
QList<ShiftAssignment> parseAssignmentsReply(const nlohmann::json& body);

}  // namespace corvel
