#include "devservice/routes.h"

namespace corvel::devservice {

void addSocketRoutes(DevService& service) {
  // The store's event socket and the desk machine's socket: open for a valid bearer access token,
  // and silent until a test sends something over them.
  const auto staffOnly = [&service](const Request& request) {
    return signedInStaff(service, request) ? Handshake::accept() : Handshake::refuse(401);
  };
  service.socketRoute(QStringLiteral("/ws/:storeId"), staffOnly);
  service.socketRoute(QStringLiteral("/ws/desk/:code"), staffOnly);
  // The support conversation's socket: only its own staff member's, and only with an identity.
  service.socketRoute(QStringLiteral("/ws/support/:id"), [&service](const Request& request) {
    const nlohmann::json* staff = signedInStaff(service, request);
    if (!staff) return Handshake::refuse(401);
    if (textIn(*staff, "person_id").empty()) return Handshake::refuse(403);
    const bool own = supportInboxIdOf(service, *staff) == request.param(QStringLiteral("id")).toStdString();
    return own ? Handshake::accept() : Handshake::refuse(403);
  });
}

}  // namespace corvel::devservice
