/*
 * Registers the route groups on a service and holds the helpers they share. A guarded request
 * first passes the token check of protectedRoute(), then, on a storeRoute(), the store check, and
 * only then reaches its handler. The small readers of seed JSON answer a missing or wrongly typed
 * value with a fallback, an empty list or false, so handlers need no checks of their own for it.
 */
#include "devservice/routes.h"

#include "devservice/seed_dates.h"
#include "devservice/service_clock.h"

#include <QDateTime>

namespace corvel::devservice {

void installRoutes(DevService& service) {
  // Gets the seed to write to before any route is added.
  resolveSeedDates(service.state().data(), serviceNow());
  addAuthRoutes(service);
  addGoogleAuthRoutes(service);
  addAuthRegisterRoutes(service);
  addAuthPasswordRoutes(service);
  addSystemRoutes(service);
  addOrdersRoutes(service);
  addPaymentsRoutes(service);
  addTablesRoutes(service);
  addInventoryRoutes(service);
  addReviewsRoutes(service);
  addShiftsRoutes(service);
  addAttendanceRoutes(service);
  addStoreSettingsRoutes(service);
  addSocketRoutes(service);
  addDevicesRoutes(service);
  addDeliveriesRoutes(service);
  addLeaveRoutes(service);
  addMenuRoutes(service);
  addStaffCallsRoutes(service);
  addSupportRoutes(service);
  addAccountRoutes(service);
  addPayrollRoutes(service);
  addRequestsRoutes(service);
  addUploadsRoutes(service);
}

const nlohmann::json* signedInStaff(const DevService& service, const Request& request) {
  const QString token = request.bearerToken();
  return token.isEmpty() ? nullptr : service.state().staffForToken(token);
}

Reply unauthorized() { return Reply::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Sign in first")); }

DevService::Handler protectedRoute(const DevService& service, StaffHandler handler) {
  // The service is captured by reference and must outlive the route. The staff entry is looked up
  // anew for each request.
  return [&service, handler = std::move(handler)](const Request& request) {
    const nlohmann::json* staff = signedInStaff(service, request);
    // Asked only when no staff entry was found, so a client can tell an old token from an unknown
    // one.
    if (!staff && service.state().isExpiredAccessToken(request.bearerToken())) {
      return Reply::error(401, QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("The access token has expired"));
    }
    if (!staff) return unauthorized();
    return handler(request, *staff);
  };
}

DevService::Handler storeRoute(const DevService& service, StoreHandler handler) {
  return protectedRoute(service, [handler = std::move(handler)](const Request& request, const nlohmann::json& staff) {
    const QString storeId = request.param(QStringLiteral("storeId"));
    // The empty test matters on a route without :storeId: a staff entry without a store would
    // otherwise compare "" with "" and pass.
    if (storeId.isEmpty() || QString::fromStdString(staff.value("store_id", "")) != storeId) {
      return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not a staff member of this store"));
    }
    return handler(request, staff, storeId);
  });
}

std::string_view textIn(const nlohmann::json& entry, const char* key, std::string_view fallback) {
  if (!entry.is_object()) return fallback;
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return fallback;
  return it->get_ref<const std::string&>();
}

const nlohmann::json& listIn(const nlohmann::json& entry, const char* key) {
  // Static, since callers get a reference that must outlive the call. find() on a value that is no
  // object gives end(), so such an entry leads here too.
  static const nlohmann::json none = nlohmann::json::array();
  const auto found = entry.find(key);
  return found != entry.end() && found->is_array() ? *found : none;
}

bool holdsText(const nlohmann::json& entry, const char* key, std::string_view value) {
  if (!entry.is_object()) return false;
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

nlohmann::json entriesWhere(const nlohmann::json& section, const char* key, const QString& value) {
  nlohmann::json out = nlohmann::json::array();
  if (!section.is_array()) return out;
  const std::string wanted = value.toStdString();
  for (const nlohmann::json& entry : section) {
    if (holdsText(entry, key, wanted)) out.push_back(entry);
  }
  return out;
}

bool dayInRange(const nlohmann::json& text, const QString& from, const QString& to) {
  if (!text.is_string()) return false;
  const QString value = QString::fromStdString(text.get<std::string>());
  const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
  // A time with an offset counts by its local day: "2024-05-01T18:30:00Z" is 2024-05-02 on a
  // machine at UTC+7.
  const QDate day = time.isValid() ? time.toLocalTime().date() : QDate::fromString(value, Qt::ISODate);
  if (!day.isValid()) return false;
  const QString key = day.toString(Qt::ISODate);
  // ISO days sort as texts in date order, so the bounds must be written yyyy-MM-dd; both are
  // included.
  return (from.isEmpty() || key >= from) && (to.isEmpty() || key <= to);
}

nlohmann::json staffJson(const ServiceState& state, const nlohmann::json& staff) {
  nlohmann::json out = staff;
  out.erase("password");
  const auto storeId = staff.find("store_id");
  // A store name already in the entry is kept; an unknown store adds none.
  if (!out.contains("store_name") && storeId != staff.end() && storeId->is_string()) {
    if (const nlohmann::json* store = state.storeById(QString::fromStdString(storeId->get<std::string>()))) {
      out["store_name"] = store->value("name", "");
    }
  }
  return out;
}

// Needs a writable state because each call issues two new tokens. An entry without permissions
// answers with an empty list.
Reply signInReply(ServiceState& state, const nlohmann::json& staff) {
  const QString staffId = QString::fromStdString(staff.value("id", ""));
  return Reply::json({
      {"access_token", state.issueAccessToken(staffId).toStdString()},
      {"refresh_token", state.issueRefreshToken(staffId).toStdString()},
      {"staff", staffJson(state, staff)},
      {"permissions", staff.value("permissions", nlohmann::json::array())},
  });
}

}  // namespace corvel::devservice
