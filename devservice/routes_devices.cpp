#include "devservice/routes.h"

namespace corvel::devservice {

namespace {

bool hasTextToken(const Request& request) {
  const std::optional<QString> token = request.jsonText("token");
  return token && !token->isEmpty();
}

Reply deviceReply(const Request& request) {
  if (!hasTextToken(request)) {
    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("token is required"));
  }
  return Reply::json({{"ok", true}});
}

}  // namespace

// A device (a phone's push token, a desk machine's "desk:" code) registered for the service's
// messages, and deregistered again. The bodies stay in requests() for tests to look at.
void addDevicesRoutes(DevService& service) {
  for (const QByteArray& method : {QByteArrayLiteral("POST"), QByteArrayLiteral("DELETE")}) {
    service.route(
        method, QStringLiteral("/devices/register"),
        protectedRoute(service, [](const Request& request, const nlohmann::json&) { return deviceReply(request); }));
  }
}

}  // namespace corvel::devservice
