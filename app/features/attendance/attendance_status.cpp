/*
 * Converts the service's attendance JSON into value types through JsonReader, turning times into
 * local time and reducing the auto-close reason to three values. The status parser delegates its
 * nested objects to the parsers of the clock record and the auto-closed shift. An auto-closed
 * shift without its essential parts becomes none and is left out of the list, while the record
 * types keep a missing time as an empty optional.
 */
#include "app/features/attendance/attendance_status.h"

#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {
namespace {

// Attendance times: a text that does not parse is none; the rest is in local time.
std::optional<QDateTime> localTimeOf(const JsonReader& in, const char* key) {
  std::optional<QDateTime> value = in.tolerantDateTime(key);
  // The instant stays the same and only its reading changes: 01:00 UTC reads 08:00 at UTC+7.
  if (value) value = value->toLocalTime();
  return value;
}

// "LAST_ACTIVITY" and "CAP" as sent; any other value, of any kind, and none are "SCHEDULE".
QString autoClosedReasonOf(const std::optional<QString>& reason) {
  // An empty optional equals neither text, so the dereference happens only when there is a value.
  if (reason == QLatin1String("LAST_ACTIVITY") || reason == QLatin1String("CAP")) return *reason;
  return QStringLiteral("SCHEDULE");
}

}  // namespace

ClockRecord ClockRecord::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("ClockRecord"));
  ClockRecord record;
  record.id = in.text("id");
  record.clockInAt = localTimeOf(in, "clock_in_at");
  record.flagged = in.boolean("flagged");
  record.minutesWorked = in.truncatedInteger("minutes_worked");
  (void)in.optionalText("clock_out_at");
  (void)in.optionalText("verify_method");
  (void)in.optionalReal("distance_m");
  return record;
}

std::optional<AutoClosedShift> AutoClosedShift::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("AutoClosedShift"));
  AutoClosedShift shift;
  shift.id = in.text("id");
  shift.workDate = in.text("work_date");
  const std::optional<QDateTime> clockInAt = localTimeOf(in, "clock_in_at");
  const std::optional<QDateTime> guessedClockOutAt = localTimeOf(in, "guessed_clock_out_at");
  shift.minutesWorked = in.truncatedInteger("minutes_worked");
  // Must come before the dereferences below, since the struct holds plain times and cannot express
  // a missing one. An empty work date does not drop the shift.
  if (shift.id.isEmpty() || !clockInAt || !guessedClockOutAt) return std::nullopt;
  shift.clockInAt = *clockInAt;
  shift.guessedClockOutAt = *guessedClockOutAt;
  return shift;
}

AttendanceStatus AttendanceStatus::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("AttendanceStatus"));
  AttendanceStatus status;
  status.onShift = in.boolean("on_shift");
  // onShift and openRecord are read independently; neither is derived from the other, so callers
  // should test the one they use.
  if (const nlohmann::json* open = in.optionalObject("open")) status.openRecord = ClockRecord::fromJson(*open);
  status.needsClaim = in.objectsSkippingOthers("needs_claim", &AutoClosedShift::fromJson);
  return status;
}

AttendanceRecord AttendanceRecord::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("AttendanceRecord"));
  AttendanceRecord record;
  record.id = in.text("id");
  record.workDate = in.text("work_date");
  record.clockInAt = localTimeOf(in, "clock_in_at");
  record.clockOutAt = localTimeOf(in, "clock_out_at");
  record.minutesWorked = in.truncatedInteger("minutes_worked");
  record.otMinutes = in.truncatedInteger("ot_minutes");
  record.flagged = in.boolean("flagged");
  record.rejected = in.boolean("rejected");
  record.reviewDecision = in.text("review_decision");
  record.reviewReason = in.text("review_reason");
  record.reviewByName = in.text("review_by_name");
  // Keeps "not sent" apart from zero: without the field lateMinutes stays empty, while a sent 0 is
  // stored as 0.
  if (in.find("late_minutes")) record.lateMinutes = in.truncatedInteger("late_minutes");
  record.late = in.boolean("late");
  record.autoClosed = in.boolean("auto_closed");
  // The lenient reader lets a value of the wrong kind, such as a number, end up as "SCHEDULE".
  record.autoClosedReason = autoClosedReasonOf(in.lenient().text("auto_closed_reason"));
  record.claimState = in.text("claim_state");
  (void)in.optionalText("note");
  (void)in.optionalText("reviewed_at");
  return record;
}

}  // namespace corvel
