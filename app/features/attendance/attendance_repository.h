#pragma once
// The client of the paths under "/attendance" and the attendance data of the signed-in staff
// member. AttendanceRepository is the interface its users hold (tests put a fake in);
// HttpAttendanceRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/attendance/attendance_status.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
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
  // POST "/attendance/clock-out" with {"note": note}; the reply is the closing ClockRecord.
  [[nodiscard]] virtual QCoro::Task<ClockRecord> clockOut(QString note) = 0;
};

class HttpAttendanceRepository final : public AttendanceRepository {
 public:
  explicit HttpAttendanceRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<AttendanceStatus> fetchStatus() override;
  [[nodiscard]] QCoro::Task<QList<AttendanceRecord>> fetchHistory(QString from, QString to) override;
  [[nodiscard]] QCoro::Task<ClockRecord> clockOut(QString note) override;

 private:
  ApiClient client_;
};

// The records of a history reply: null is the empty list; anything else must be a list of objects.
QList<AttendanceRecord> parseAttendanceHistoryReply(const nlohmann::json& body);

std::shared_ptr<AttendanceRepository> buildAttendanceRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<AttendanceRepository>> attendanceRepositoryProvider;

// The status of the signed-in staff member; notSignedInAttendance while nobody is signed in (no
// request then).
[[nodiscard]] QCoro::Task<AttendanceStatus> loadAttendanceStatus(platform::Ref ref);
extern const platform::FutureProvider<AttendanceStatus> attendanceStatusProvider;
// Not on shift, no open record.
extern const AttendanceStatus notSignedInAttendance;

// The records of a range keyed by from, "|" and to; a key without "|" fails with
// std::invalid_argument.
[[nodiscard]] QCoro::Task<QList<AttendanceRecord>> loadAttendanceHistory(platform::Ref ref, QString key);
extern const platform::FutureProviderFamily<QList<AttendanceRecord>, QString> attendanceHistoryProvider;

}  // namespace corvel
