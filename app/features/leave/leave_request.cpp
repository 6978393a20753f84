/*
 * Turns the service's JSON objects into leave records, one field at a time through a JsonReader
 * that is given the record's name. Day counts are read as real numbers, so half days survive.
 */
#include "app/features/leave/leave_request.h"

#include "app/core/json/json_reader.h"

namespace corvel {

LeaveRequest LeaveRequest::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("LeaveRequest"));
  LeaveRequest request;
  request.id = in.text("id");
  request.typeName = in.text("type_name");
  request.fromDate = in.text("from_date");
  request.toDate = in.text("to_date");
  request.days = in.real("days");
  request.reason = in.text("reason");
  request.decisionNote = in.text("decision_note");
  // The fallback matches the struct's own default. A request that takes it is pending: it is
  // counted as such and its tile can be tapped to cancel.
  request.status = in.text("status", QStringLiteral("PENDING"));
  return request;
}

LeaveBalance LeaveBalance::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("LeaveBalance"));
  LeaveBalance balance;
  balance.typeId = in.text("type_id");
  balance.typeName = in.text("type_name");
  balance.unlimited = in.boolean("unlimited");
  balance.entitled = in.real("entitled");
  balance.used = in.real("used");
  balance.remaining = in.real("remaining");
  return balance;
}

LeaveType LeaveType::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("LeaveType"));
  (void)in.boolean("is_paid");
  // Braces fill the members in declared order, id and then name.
  return LeaveType{in.text("id"), in.text("name")};
}

}  // namespace corvel
