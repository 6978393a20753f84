#include "devservice/routes.h"

namespace corvel::devservice {

void addSocketRoutes(DevService& service) {
  // The store's event socket: open for a valid bearer access token, and silent until a test sends
  // something over it.
  service.socketRoute(QStringLiteral("/ws/:storeId"), [&service](const Request& request) {
    return signedInStaff(service, request) ? Handshake::accept() : Handshake::refuse(401);
  });
}

}  // namespace corvel::devservice
