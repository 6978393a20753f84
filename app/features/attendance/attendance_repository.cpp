/*
 * Sends attendance requests and turns the replies into model objects. The methods are coroutines
 * that use client_, so the repository must outlive the tasks it returns. Text, date and location
 * arguments are taken by value because a reference could dangle once the coroutine is suspended.
 */
#include "app/features/attendance/attendance_repository.h"

#include "app/core/json/json_reader.h"
#include "app/core/net/path_segment.h"

namespace corvel {

QList<AttendanceRecord> parseAttendanceHistoryReply(const nlohmann::json& body) {
  return readModelList(body, QStringLiteral("attendance history reply"), &AttendanceRecord::fromJson, true);
}

QCoro::Task<AttendanceStatus> HttpAttendanceRepository::fetchStatus() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/attendance/me"));
  co_return AttendanceStatus::fromJson(reply.body);
}

QCoro::Task<QList<AttendanceRecord>> HttpAttendanceRepository::fetchHistory(QString from, QString to) {
  platform::http::QueryItems query{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
  const platform::http::HttpResponse reply =
      co_await client_.get(QStringLiteral("/attendance/history"), std::move(query));
  co_return parseAttendanceHistoryReply(reply.body);
}

// Starts from an explicit object because a default json value is null, and a missing position must
// be sent as {}. The coordinates are tested separately, so one can be sent without the other.
nlohmann::json clockInBody(const LocationResult& location) {
  nlohmann::json body = nlohmann::json::object();
  if (location.lat) body["lat"] = *location.lat;
  if (location.lng) body["lng"] = *location.lng;
  return body;
}

// Converting to UTC keeps the instant independent of the device's zone: 17:02 at +07:00 is sent as
// 10:02:00.000Z. A reason made only of spaces is trimmed to nothing and left out.
nlohmann::json clockOutClaimBody(const QDateTime& clockOutAt, const QString& reason) {
  nlohmann::json body{{"clock_out_at", clockOutAt.toUTC().toString(Qt::ISODateWithMs).toStdString()}};
  const QString trimmed = reason.trimmed();
  if (!trimmed.isEmpty()) body["reason"] = trimmed.toStdString();
  return body;
}

QCoro::Task<ClockRecord> HttpAttendanceRepository::clockIn(LocationResult location) {
  const platform::http::HttpResponse reply =
      co_await client_.post(QStringLiteral("/attendance/clock-in"), clockInBody(location));
  co_return ClockRecord::fromJson(reply.body);
}

QCoro::Task<ClockRecord> HttpAttendanceRepository::clockOut() {
  nlohmann::json body{{"note", ""}};
  const platform::http::HttpResponse reply =
      co_await client_.post(QStringLiteral("/attendance/clock-out"), std::move(body));
  co_return ClockRecord::fromJson(reply.body);
}

QCoro::Task<void> HttpAttendanceRepository::sendPresence() {
  (void)co_await client_.post(QStringLiteral("/attendance/presence"));
}

QCoro::Task<void> HttpAttendanceRepository::submitClockOutClaim(QString id, QDateTime clockOutAt, QString reason) {
  // The id goes through pathSegment before it is joined, since it lands between two fixed parts of
  // the path.
  const QString path = QStringLiteral("/attendance/") + pathSegment(id) + QStringLiteral("/clockout-claim");
  (void)co_await client_.post(path, clockOutClaimBody(clockOutAt, reason));
}

}  // namespace corvel
