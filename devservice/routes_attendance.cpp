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
}

}  // namespace corvel::devservice
