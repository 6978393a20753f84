#pragma once
// The client of the paths under "/attendance" and the attendance data of the signed-in staff
// member. AttendanceRepository is the interface its users hold (tests put a fake in);
// HttpAttendanceRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/attendance/attendance_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class AttendanceRepository {
 public:
  virtual ~AttendanceRepository() = default;

  // GET "/attendance/me", no body; the reply is an AttendanceStatus object.
  [[nodiscard]] virtual QCoro::Task<AttendanceStatus> fetchStatus() = 0;
  // GET "/attendance/history" with the query "from" and "to" (days "yyyy-MM-dd"); the reply is a
  // list of records or null.
  [[nodiscard]] virtual QCoro::Task<QList<AttendanceRecord>> fetchHistory(QString from, QString to) = 0;
  // POST "/attendance/clock-in" with {"lat": …, "lng": …}, each only when the result has it ({}
  // without a position); the reply is the opening ClockRecord.
  [[nodiscard]] virtual QCoro::Task<ClockRecord> clockIn(LocationResult location) = 0;
  // POST "/attendance/clock-out" with {"note": ""}; the reply is the closing ClockRecord.
  [[nodiscard]] virtual QCoro::Task<ClockRecord> clockOut() = 0;
  // POST "/attendance/presence", no body; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<void> sendPresence() = 0;
  // POST "/attendance/{id}/clockout-claim" with {"clock_out_at": UTC ISO text with milliseconds,
  // "reason": the trimmed reason, left out when empty}; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<void> submitClockOutClaim(QString id, QDateTime clockOutAt, QString reason) = 0;
};

class HttpAttendanceRepository final : public AttendanceRepository {
 public:
  explicit HttpAttendanceRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<AttendanceStatus> fetchStatus() override;
  [[nodiscard]] QCoro::Task<QList<AttendanceRecord>> fetchHistory(QString from, QString to) override;
  [[nodiscard]] QCoro::Task<ClockRecord> clockIn(LocationResult location) override;
  [[nodiscard]] QCoro::Task<ClockRecord> clockOut() override;
  [[nodiscard]] QCoro::Task<void> sendPresence() override;
  [[nodiscard]] QCoro::Task<void> submitClockOutClaim(QString id, QDateTime clockOutAt, QString reason) override;

 private:
  ApiClient client_;
};

// The bodies of a clock-in and of a clock-out claim.
nlohmann::json clockInBody(const LocationResult& location);
nlohmann::json clockOutClaimBody(const QDateTime& clockOutAt, const QString& reason);

// The records of a history reply: null is the empty list; anything else must be a list of objects.
QList<AttendanceRecord> parseAttendanceHistoryReply(const nlohmann::json& body);

}  // namespace corvel
