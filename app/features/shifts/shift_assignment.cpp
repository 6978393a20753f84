/*
 * Reads an assignment leniently: days and times stay plain text here, so a malformed one shows
 * only where it is later parsed.
 */
#include "app/features/shifts/shift_assignment.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/json_reader.h"

namespace corvel {

ShiftAssignment ShiftAssignment::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("ShiftAssignment"));
  ShiftAssignment assignment;
  assignment.id = in.textForm("id");
  assignment.shiftName = in.textForm("shift_name");
  assignment.workDate = in.textForm("work_date");
  assignment.startTime = in.textForm("start_time");
  assignment.endTime = in.textForm("end_time");
  assignment.status = in.textForm("status");
  // None here is what canDeclineAssignment takes as not yet declined.
  assignment.rejectedAt = tryParseDateTime(in.textForm("rejected_at"));
  assignment.rejectReason = in.textForm("reject_reason");
  return assignment;
}

}  // namespace corvel
