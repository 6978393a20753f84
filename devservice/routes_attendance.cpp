/*
 * Serves a staff member's attendance: current status, history, clocking in and out, a presence
 * check, and claims for shifts the system closed. The GET routes work on copies filtered by
 * "staff_id", while the changing routes edit the "attendance_records" array in the service state
 * in place. A record is open while its "clock_out_at" is absent or null, and the clock-in,
 * clock-out and presence routes decide through that one test in openRecordOf. A record with
 * "auto_closed" set and no "claim_state" is listed by the status route until the claim route marks
 * it.
 */
#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>

namespace corvel::devservice {
namespace {

// Returns by value, so changes to the result never reach the stored records; code that edits must
// go through the service state instead.
nlohmann::json attendanceRecordsOf(const DevService& service, const nlohmann::json& staff) {
  return entriesWhere(seedOf(service).value("attendance_records", nlohmann::json()), "staff_id",
                      QString::fromStdString(staff.value("id", "")));
}

// The staff member's open record, or null.
nlohmann::json* openRecordOf(DevService& service, const nlohmann::json& staff) {
  // Indexing creates a null entry when the key is missing, and the next line turns that, or any
  // other non-array value, into an empty array. Callers may therefore append right after this
  // call.
  nlohmann::json& records = service.state().data()["attendance_records"];
  if (!records.is_array()) records = nlohmann::json::array();
  const std::string staffId = staff.value("id", "");
  for (nlohmann::json& record : records) {
    // The default makes a missing "clock_out_at" count the same as an explicit null. The first
    // match in array order wins, and the pointer leads into the array itself, so appending a
    // record can invalidate it.
    if (record.value("staff_id", "") == staffId && record.value("clock_out_at", nlohmann::json()).is_null()) {
      return &record;
    }
  }
  return nullptr;
}

// The records the system closed that have no claim yet, as the status lists them.
nlohmann::json shiftsToClaim(const DevService& service, const nlohmann::json& staff) {
  nlohmann::json shifts = nlohmann::json::array();
  for (const nlohmann::json& record : attendanceRecordsOf(service, staff)) {
    if (!record.value("auto_closed", false) || !record.value("claim_state", nlohmann::json()).is_null()) continue;
    shifts.push_back({{"id", record.value("id", "")},
                      {"work_date", record.value("work_date", "")},
                      {"clock_in_at", record.value("clock_in_at", nlohmann::json())},
                      {"guessed_clock_out_at", record.value("clock_out_at", nlohmann::json())},
                      {"minutes_worked", record.value("minutes_worked", 0)}});
  }
  return shifts;
}

// Why a claim of this leaving time for the record is refused; empty when it is taken. The times
// are checked only for a record the system closed.
QString claimRefusal(const nlohmann::json& record, const QDateTime& claimed) {
  // Comes first so that a record can be claimed once: the "PENDING" set by the claim route already
  // counts as decided.
  if (!record.value("claim_state", nlohmann::json()).is_null()) return QStringLiteral("ATTENDANCE_CLAIM_DECIDED");
  if (!record.value("auto_closed", false)) {
    const bool closedByStaff = !record.value("clock_out_at", nlohmann::json()).is_null();
    return closedByStaff ? QStringLiteral("ATTENDANCE_CLAIM_NOT_AUTO_CLOSED") : QString();
  }
  const QDateTime in = QDateTime::fromString(QString::fromStdString(record.value("clock_in_at", "")), Qt::ISODate);
  // A time equal to the clock-in is refused too. When the clock-in cannot be parsed, this
  // comparison and the length limit below are skipped, but the future check still applies.
  if (!claimed.isValid() || (in.isValid() && claimed <= in)) return QStringLiteral("ATTENDANCE_CLAIM_BEFORE_START");
  if (claimed > serviceNow().toUTC()) return QStringLiteral("ATTENDANCE_CLAIM_IN_FUTURE");
  // Exactly 24 hours passes: from 08:00 to 08:00 the next day is 86400 seconds, and one second
  // more is too long.
  if (in.isValid() && in.secsTo(claimed) > 24 * 3600) return QStringLiteral("ATTENDANCE_CLAIM_TOO_LONG");
  return {};
}

}  // namespace

// The seed's "attendance_records": clock-ins of a staff member, each with its "staff_id"; one
// without "clock_out_at" is open.
void addAttendanceRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/attendance/me"),
      protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
        // Stays null when nothing is open, which also makes "on_shift" false. If the data holds
        // several open records, the last one is reported, whereas openRecordOf picks the first.
        nlohmann::json open = nlohmann::json();
        for (const nlohmann::json& record : attendanceRecordsOf(service, staff)) {
          if (record.value("clock_out_at", nlohmann::json()).is_null()) open = record;
        }
        return Reply::json({{"on_shift", !open.is_null()}, {"open", open}, {"needs_claim", shiftsToClaim(service, staff)}});
      }));

  // The records whose work date lies from "from" to "to".
  service.route("GET", QStringLiteral("/attendance/history"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const QString from = request.query.queryItemValue(QStringLiteral("from"));
                  const QString to = request.query.queryItemValue(QStringLiteral("to"));
                  nlohmann::json records = nlohmann::json::array();
                  for (const nlohmann::json& record : attendanceRecordsOf(service, staff)) {
                    if (dayInRange(record.value("work_date", nlohmann::json()), from, to)) records.push_back(record);
                  }
                  return Reply::json(records);
                }));

  // Closes the open record: its "clock_out_at" becomes now; 409 "NOT_ON_SHIFT" without one.
  service.route("POST", QStringLiteral("/attendance/clock-out"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  if (nlohmann::json* open = openRecordOf(service, staff)) {
                    nlohmann::json& record = *open;
                    // Read once, so that the stored leaving time and the minutes come from the
                    // same instant.
                    const QDateTime now = serviceNow().toUTC();
                    const QDateTime in =
                        QDateTime::fromString(QString::fromStdString(record.value("clock_in_at", "")), Qt::ISODate);
                    record["clock_out_at"] = now.toString(Qt::ISODate).toStdString();
                    // Integer division drops the started minute: 125 seconds give 2. An unreadable
                    // clock-in gives 0.
                    record["minutes_worked"] = in.isValid() ? in.secsTo(now) / 60 : 0;
                    return Reply::json(record);
                  }
                  return Reply::error(409, QStringLiteral("NOT_ON_SHIFT"), QStringLiteral("no open attendance record"));
                }));

  // Opens a record for today; flagged when the body carries no "lat" and "lng". 409
  // "ATTENDANCE_STILL_IN_SHIFT" while a record is open.
  service.route(
      "POST", QStringLiteral("/attendance/clock-in"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        if (openRecordOf(service, staff)) {
          return Reply::error(409, QStringLiteral("ATTENDANCE_STILL_IN_SHIFT"), QStringLiteral("a shift is open"));
        }
        const nlohmann::json body = request.json();
        const bool located = body.is_object() && body.contains("lat") && body.contains("lng");
        nlohmann::json& records = service.state().data()["attendance_records"];
        const QDateTime now = serviceNow().toUTC();
        // The number follows the array size, so with three records the next is "attendance-4". Ids
        // stay distinct only while records are appended and not removed.
        const nlohmann::json record{{"id", QStringLiteral("attendance-%1").arg(records.size() + 1).toStdString()},
                                    {"staff_id", staff.value("id", "")},
                                    {"work_date", serviceNow().date().toString(Qt::ISODate).toStdString()},
                                    {"clock_in_at", now.toString(Qt::ISODate).toStdString()},
                                    {"minutes_worked", 0},
                                    {"flagged", !located}};
        records.push_back(record);
        return Reply::json(record);
      }));

  // 204 while on shift; 409 "ATTENDANCE_NOT_CLOCKED_IN" off shift.
  service.route("POST", QStringLiteral("/attendance/presence"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  if (!openRecordOf(service, staff)) {
                    return Reply::error(409, QStringLiteral("ATTENDANCE_NOT_CLOCKED_IN"),
                                        QStringLiteral("not clocked in"));
                  }
                  return Reply::empty();
                }));

  // Marks the claim of an auto-closed record "PENDING"; 404 "ATTENDANCE_CLAIM_NO_RECORD" for a
  // record of somebody else or none, 409 or 422 with the ATTENDANCE_CLAIM_* code of a refusal.
  service.route("POST", QStringLiteral("/attendance/:id/clockout-claim"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string id = request.param(QStringLiteral("id")).toStdString();
                  // A missing or unreadable time becomes an invalid QDateTime, which claimRefusal
                  // turns down for an auto-closed record as ATTENDANCE_CLAIM_BEFORE_START.
                  const QDateTime claimed = QDateTime::fromString(
                      request.jsonText("clock_out_at").value_or(QString()), Qt::ISODateWithMs);
                  for (nlohmann::json& record : service.state().data()["attendance_records"]) {
                    // Id and owner must both match, so a caller cannot tell a colleague's record
                    // from one that does not exist.
                    if (record.value("id", "") != id || record.value("staff_id", "") != staff.value("id", "")) {
                      continue;
                    }
                    const QString refusal = claimRefusal(record, claimed);
                    // These two codes concern the record's state and answer 409; the remaining
                    // refusals concern the submitted time and answer 422.
                    if (refusal == QLatin1String("ATTENDANCE_CLAIM_DECIDED") ||
                        refusal == QLatin1String("ATTENDANCE_CLAIM_NOT_AUTO_CLOSED")) {
                      return Reply::error(409, refusal, QStringLiteral("nothing to claim"));
                    }
                    if (!refusal.isEmpty()) return Reply::error(422, refusal, QStringLiteral("bad leaving time"));
                    // Takes the record off the "needs_claim" list. The claimed time goes into its
                    // own field, leaving "clock_out_at" and "minutes_worked" as they were.
                    record["claim_state"] = "PENDING";
                    record["claimed_clock_out_at"] = claimed.toUTC().toString(Qt::ISODateWithMs).toStdString();
                    return Reply::json({{"ok", true}});
                  }
                  return Reply::error(404, QStringLiteral("ATTENDANCE_CLAIM_NO_RECORD"), QStringLiteral("no such record"));
                }));
}

}  // namespace corvel::devservice
