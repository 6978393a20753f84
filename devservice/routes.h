#pragma once
// The stand-in's answers as the Corvel service gives them, one function per route group
// (routes_<group>.cpp). A new group adds its function here and a line to installRoutes.

#include "devservice/dev_service.h"

namespace corvel::devservice {

// Every route group below.
void installRoutes(DevService& service);

void addAuthRoutes(DevService& service);    // /auth/...
void addSystemRoutes(DevService& service);  // /system/...
void addSocketRoutes(DevService& service);  // /ws/... (websockets)

// Shared by the route groups.
// The staff entry behind the request's bearer token; nullptr when the token is missing or unknown.
const nlohmann::json* signedInStaff(const DevService& service, const Request& request);
// 401 with code "UNAUTHORIZED".
Reply unauthorized();
// A route for signed-in staff only: answers 401 "UNAUTHORIZED" (or "TOKEN_EXPIRED" for an expired
// token) unless the request carries a valid bearer access token, else calls the handler with the
// staff entry behind it.
using StaffHandler = std::function<Reply(const Request&, const nlohmann::json& staff)>;
DevService::Handler protectedRoute(const DevService& service, StaffHandler handler);
// A staff entry as the service sends it: without its password, with its store's name.
nlohmann::json staffJson(const ServiceState& state, const nlohmann::json& staff);

}  // namespace corvel::devservice
