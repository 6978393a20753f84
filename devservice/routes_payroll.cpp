#include "devservice/routes.h"

namespace corvel::devservice {

// The seed's "payslips": the locked pay periods of a staff member, each with its "staff_id", the
// latest first.
void addPayrollRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/payslips"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(entriesWhere(seedOf(service).value("payslips", nlohmann::json()),
                                                  "staff_id", QString::fromStdString(staff.value("id", ""))));
                }));
}

}  // namespace corvel::devservice
