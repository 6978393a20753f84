#pragma once
// The attendance of the signed-in staff member as the service sends it, in its least form: the
// status of GET "/attendance/me" with its open record, and one record of the history.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

// One clock-in, as the clock actions and the status's open record send it. Times are local.
struct ClockRecord {
  QString id;
  std::optional<QDateTime> clockInAt;
  bool flagged = false;  // the server could not verify the place: a manager reviews the shift
  qint64 minutesWorked = 0;

  // "clock_out_at", "verify_method" (texts) and "distance_m" (a number) are checked, not kept.
  static ClockRecord fromJson(const nlohmann::json& json);
  friend bool operator==(const ClockRecord&, const ClockRecord&) = default;
};

struct AttendanceStatus {
  bool onShift = false;
  std::optional<ClockRecord> openRecord;  // "open"; when present it must be an object

  static AttendanceStatus fromJson(const nlohmann::json& json);
  friend bool operator==(const AttendanceStatus&, const AttendanceStatus&) = default;
};

// One clock-in to clock-out of one day. Times are local.
struct AttendanceRecord {
  QString id;
  QString workDate;  // "yyyy-MM-dd"
  std::optional<QDateTime> clockInAt;
  std::optional<QDateTime> clockOutAt;  // none while the record is open
  qint64 minutesWorked = 0;

  static AttendanceRecord fromJson(const nlohmann::json& json);
  friend bool operator==(const AttendanceRecord&, const AttendanceRecord&) = default;
};

}  // namespace corvel
