#include "devservice/routes.h"

namespace corvel::devservice {

// The seed's "reviews": reviews published about a staff member, each with its "staff_id", the
// latest first.
void addReviewsRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/reviews"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(entriesWhere(service.state().data().value("reviews", nlohmann::json()), "staff_id",
                                                  QString::fromStdString(staff.value("id", ""))));
                }));
}

}  // namespace corvel::devservice
