#include "devservice/routes.h"

namespace corvel::devservice {
namespace {

nlohmann::json attendanceRecordsOf(const DevService& service, const nlohmann::json& staff) {
  return entriesWhere(service.state().data().value("attendance_records", nlohmann::json()), "staff_id",
                      QString::fromStdString(staff.value("id", "")));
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
  service.route(
      "POST", QStringLiteral("/attendance/clock-out"),
      protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
        nlohmann::json& records = service.state().data()["attendance_records"];
        const std::string staffId = staff.value("id", "");
        for (nlohmann::json& record : records) {
          if (record.value("staff_id", "") != staffId || !record.value("clock_out_at", nlohmann::json()).is_null()) {
            continue;
          }
          const QDateTime now = QDateTime::currentDateTimeUtc();
          const QDateTime in =
              QDateTime::fromString(QString::fromStdString(record.value("clock_in_at", "")), Qt::ISODate);
          record["clock_out_at"] = now.toString(Qt::ISODate).toStdString();
          record["minutes_worked"] = in.isValid() ? in.secsTo(now) / 60 : 0;
          return Reply::json(record);
        }
        return Reply::error(409, QStringLiteral("NOT_ON_SHIFT"), QStringLiteral("no open attendance record"));
      }));
}

}  // namespace corvel::devservice
