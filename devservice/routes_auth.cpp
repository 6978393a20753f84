#include "devservice/routes.h"

namespace corvel::devservice {

void addAuthRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/auth/me"), [&service](const Request& request) {
    const nlohmann::json* staff = signedInStaff(service, request);
    if (!staff) return unauthorized();
    return Reply::json(staffJson(service.state(), *staff));
  });
}

}  // namespace corvel::devservice
