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
}

}  // namespace corvel::devservice
