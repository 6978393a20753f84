/*
 * Sends each call as one request and passes the reply body to a parser. Nothing is cached or
 * caught here, so a failure of the request or of the parsing reaches the awaiting caller.
 */
#include "app/features/shifts/shift_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

QList<ShiftAssignment> parseAssignmentsReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("assignments reply"), &ShiftAssignment::fromJson, true);
}

// The texts are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<QList<ShiftAssignment>> HttpShiftRepository::fetchAssignments(QString from, std::optional<QString> to) {
  platform::http::QueryItems query{{QStringLiteral("from"), from}};
  // Without an end day the key is left out, not sent empty.
  if (to) query.push_back({QStringLiteral("to"), *to});
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/assignments"), std::move(query));
  co_return parseAssignmentsReply(reply.body);
}

QCoro::Task<QList<NextShift>> HttpShiftRepository::fetchNextShifts() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/next-shifts"));
  co_return parseNextShiftsReply(reply.body);
}

QCoro::Task<ShiftAssignment> HttpShiftRepository::rejectAssignment(QString id, QString reason) {
  // The id passes through pathSegment because a raw slash in it would change the route.
  const QString path = QStringLiteral("/me/assignments/") + pathSegment(id) + QStringLiteral("/reject");
  nlohmann::json body{{"reason", reason.toStdString()}};
  const platform::http::HttpResponse reply = co_await client_.post(path, std::move(body));
  // A body that is no object fails the read as a ShiftAssignment.
  co_return ShiftAssignment::fromJson(reply.body);
}

}  // namespace corvel
