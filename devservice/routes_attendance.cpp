#include "devservice/routes.h"

#include <QDateTime>

namespace corvel::devservice {
namespace {

nlohmann::json attendanceRecordsOf(const DevService& service, const nlohmann::json& staff) {
  return entriesWhere(service.state().data().value("attendance_records", nlohmann::json()), "staff_id",
                      QString::fromStdString(staff.value("id", "")));
}

// The staff member's open record, or null.
nlohmann::json* openRecordOf(DevService& service, const nlohmann::json& staff) {
  nlohmann::json& records = service.state().data()["attendance_records"];
  if (!records.is_array()) records = nlohmann::json::array();
  const std::string staffId = staff.value("id", "");
  for (nlohmann::json& record : records) {
    if (record.value("staff_id", "") == staffId && record.value("clock_out_at", nlohmann::json()).is_null()) {
      return &record;
    }
  }
  return nullptr;
}

}  // namespace

// The seed's "attendance_records": clock-ins of a staff member, each with its "staff_id"; one
// without "clock_out_at" is open.
void addAttendanceRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/attendance/me"),
      protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
        nlohmann::json open = nlohmann::json();
        for (const nlohmann::json& record : attendanceRecordsOf(service, staff)) {
          if (record.value("clock_out_at", nlohmann::json()).is_null()) open = record;
        }
        return Reply::json({{"on_shift", !open.is_null()}, {"open", open}, {"needs_claim", nlohmann::json::array()}});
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
                    const QDateTime now = QDateTime::currentDateTimeUtc();
                    const QDateTime in =
                        QDateTime::fromString(QString::fromStdString(record.value("clock_in_at", "")), Qt::ISODate);
                    record["clock_out_at"] = now.toString(Qt::ISODate).toStdString();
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
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const nlohmann::json record{{"id", QStringLiteral("attendance-%1").arg(records.size() + 1).toStdString()},
                                    {"staff_id", staff.value("id", "")},
                                    {"work_date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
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

  // Marks the record's claim "PENDING"; 404 for a record of somebody else or none.
  service.route("POST", QStringLiteral("/attendance/:id/clockout-claim"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string id = request.param(QStringLiteral("id")).toStdString();
                  for (nlohmann::json& record : service.state().data()["attendance_records"]) {
                    if (record.value("id", "") == id && record.value("staff_id", "") == staff.value("id", "")) {
                      record["claim_state"] = "PENDING";
                      return Reply::json({{"ok", true}});
                    }
                  }
                  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such record"));
                }));
}

}  // namespace corvel::devservice
