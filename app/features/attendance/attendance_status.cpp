#include "app/features/attendance/attendance_status.h"

#include "app/core/json/json_reader.h"

namespace corvel {
namespace {

// Attendance times: a text that does not parse is none; the rest is in local time.
std::optional<QDateTime> localTimeOf(const JsonReader& in, const char* key) {
  std::optional<QDateTime> value = in.tolerantDateTime(key);
  if (value) value = value->toLocalTime();
  return value;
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

AttendanceStatus AttendanceStatus::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("AttendanceStatus"));
  AttendanceStatus status;
  status.onShift = in.boolean("on_shift");
  if (const nlohmann::json* open = in.find("open")) {
    if (!open->is_object()) in.fail("open", QStringLiteral("is not an object"));
    status.openRecord = ClockRecord::fromJson(*open);
  }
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
  return record;
}

}  // namespace corvel
