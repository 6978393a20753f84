#include "devservice/routes.h"

namespace corvel::devservice {

// The seed's "assignments": shift assignments, each with its "staff_id".
void addShiftsRoutes(DevService& service) {
  // The assignments whose work date lies from "from" (required) to "to" (optional).
  service.route("GET", QStringLiteral("/me/assignments"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const QString from = request.query.queryItemValue(QStringLiteral("from"));
                  const QString to = request.query.queryItemValue(QStringLiteral("to"));
                  if (from.isEmpty())
                    return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("from is required"));
                  nlohmann::json assignments = nlohmann::json::array();
                  for (const nlohmann::json& assignment :
                       entriesWhere(service.state().data().value("assignments", nlohmann::json()), "staff_id",
                                    QString::fromStdString(staff.value("id", "")))) {
                    if (dayInRange(assignment.value("work_date", nlohmann::json()), from, to)) {
                      assignments.push_back(assignment);
                    }
                  }
                  return Reply::json(assignments);
                }));
}

}  // namespace corvel::devservice
