#pragma once
// The attendance of the signed-in staff member as the service sends it: the status of
// GET "/attendance/me" with its open record and the shifts to claim, one record of the history,
// and the outcome of looking up the position for a clock-in.

#include "app/features/attendance/location_failure.h"

#include <QDateTime>
#include <QList>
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

// A shift the system closed because nobody clocked out; a clock-out claim may be sent for it.
struct AutoClosedShift {
  QString id;
  QString workDate;  // "yyyy-MM-dd" as sent
  QDateTime clockInAt;
  QDateTime guessedClockOutAt;  // the clock-out time the system set
  qint64 minutesWorked = 0;

  // None when "id" is missing or empty or either time is missing or does not parse.
  static std::optional<AutoClosedShift> fromJson(const nlohmann::json& json);
  friend bool operator==(const AutoClosedShift&, const AutoClosedShift&) = default;
};

struct AttendanceStatus {
  bool onShift = false;
  std::optional<ClockRecord> openRecord;  // "open"; when present it must be an object
  QList<AutoClosedShift> needsClaim;      // in the order sent; items that are no shift are skipped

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
  qint64 otMinutes = 0;
  bool flagged = false;
  bool rejected = false;
  QString reviewDecision;  // "ACCEPTED" for an accepted review
  QString reviewReason;
  QString reviewByName;
  std::optional<qint64> lateMinutes;
  bool late = false;
  bool autoClosed = false;                                // the system, not the staff member, set the clock-out
  QString autoClosedReason = QStringLiteral("SCHEDULE");  // or "LAST_ACTIVITY", "CAP" as sent
  QString claimState;                                     // empty, "PENDING" or "REJECTED"

  // "note" (a text) and "reviewed_at" (a time text) are checked, not kept.
  static AttendanceRecord fromJson(const nlohmann::json& json);
  friend bool operator==(const AttendanceRecord&, const AttendanceRecord&) = default;
};

// The position looked up for a clock-in: both coordinates when one was obtained, else why not.
struct LocationResult {
  std::optional<double> lat;
  std::optional<double> lng;
  LocationFailure failure = LocationFailure::none;

  friend bool operator==(const LocationResult&, const LocationResult&) = default;
};

}  // namespace corvel
