#include "devservice/routes.h"

namespace corvel::devservice {

void installRoutes(DevService& service) {
  addAuthRoutes(service);
  addSystemRoutes(service);
  addSocketRoutes(service);
}

const nlohmann::json* signedInStaff(const DevService& service, const Request& request) {
  const QString token = request.bearerToken();
  return token.isEmpty() ? nullptr : service.state().staffForToken(token);
}

Reply unauthorized() { return Reply::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Sign in first")); }

DevService::Handler protectedRoute(const DevService& service, StaffHandler handler) {
  return [&service, handler = std::move(handler)](const Request& request) {
    const nlohmann::json* staff = signedInStaff(service, request);
    if (!staff && service.state().isExpiredAccessToken(request.bearerToken())) {
      return Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("The access token has expired"));
    }
    if (!staff) return unauthorized();
    return handler(request, *staff);
  };
}

nlohmann::json staffJson(const ServiceState& state, const nlohmann::json& staff) {
  nlohmann::json out = staff;
  out.erase("password");
  const auto storeId = staff.find("store_id");
  if (!out.contains("store_name") && storeId != staff.end() && storeId->is_string()) {
    if (const nlohmann::json* store = state.storeById(QString::fromStdString(storeId->get<std::string>()))) {
      out["store_name"] = store->value("name", "");
    }
  }
  return out;
}

}  // namespace corvel::devservice
