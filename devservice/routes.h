#pragma once
// The stand-in's answers as the Corvel service gives them, one function per route group
// (routes_<group>.cpp). A new group adds its function here and a line to installRoutes.

#include "devservice/dev_service.h"

#include <string>
#include <string_view>

namespace corvel::devservice {

// Every route group below.
void installRoutes(DevService& service);

void addAuthRoutes(DevService& service);           // /auth/...
void addGoogleAuthRoutes(DevService& service);     // /auth/google...
void addAuthRegisterRoutes(DevService& service);   // /auth/register-worker..., e-mail codes, OAuth start
void addAuthPasswordRoutes(DevService& service);   // /auth/change-password, forgot-password, reset-password
void addSystemRoutes(DevService& service);         // /system/...
void addOrdersRoutes(DevService& service);         // /stores/:storeId/orders...
void addPaymentsRoutes(DevService& service);       // /orders/:orderId/payments, /payments...
void addTablesRoutes(DevService& service);         // /stores/:storeId/tables...
void addInventoryRoutes(DevService& service);      // /stores/:storeId/inventory...
void addReviewsRoutes(DevService& service);        // /me/reviews
void addShiftsRoutes(DevService& service);         // /me/assignments
void addAttendanceRoutes(DevService& service);     // /attendance/...
void addStoreSettingsRoutes(DevService& service);  // /stores/:storeId/settings/...
void addSocketRoutes(DevService& service);         // /ws/... (websockets)
void addDevicesRoutes(DevService& service);        // /devices/register
void addDeliveriesRoutes(DevService& service);     // /stores/:storeId/deliveries...
void addLeaveRoutes(DevService& service);          // /me/leave-...
void addMenuRoutes(DevService& service);        // /stores/:storeId/menu/..., /stores/:storeId/option-groups, /menu/...
void addStaffCallsRoutes(DevService& service);  // /stores/:storeId/staff-calls...
void addSupportRoutes(DevService& service);     // /me/support..., /support/contact
void addAccountRoutes(DevService& service);     // /me/employee, /me/account, /me/terms/accept
void addPayrollRoutes(DevService& service);     // /me/payslips
void addRequestsRoutes(DevService& service);    // /me/tasks..., /me/tickets...
void addUploadsRoutes(DevService& service);     // /stores/:storeId/uploads/:kind, /media/...

// Shared by the route groups.
// The seed, to read. Reached through a service that may change it, data() makes the document the
// state's own first, a copy while a large reply is written from a snapshot; a read needs none.
inline const nlohmann::json& seedOf(const DevService& service) { return service.state().data(); }
// The staff entry behind the request's bearer token; nullptr when the token is missing or unknown.
const nlohmann::json* signedInStaff(const DevService& service, const Request& request);
// 401 with code "UNAUTHORIZED".
Reply unauthorized();
// A route for signed-in staff only: answers 401 "UNAUTHORIZED" (or "TOKEN_EXPIRED" for an expired
// token) unless the request carries a valid bearer access token, else calls the handler with the
// staff entry behind it.
using StaffHandler = std::function<Reply(const Request&, const nlohmann::json& staff)>;
DevService::Handler protectedRoute(const DevService& service, StaffHandler handler);
// A route of one store for its staff: protectedRoute, then 403 "FORBIDDEN" unless the path's
// :storeId is the staff member's store; the handler gets the store id.
using StoreHandler = std::function<Reply(const Request&, const nlohmann::json& staff, const QString& storeId)>;
DevService::Handler storeRoute(const DevService& service, StoreHandler handler);
// The text under `key` of a seed entry, read in place; `fallback` when it is missing or no text.
// The view lives as long as the entry is not changed.
std::string_view textIn(const nlohmann::json& entry, const char* key, std::string_view fallback = {});
// The same text as a copy, for when the entry may change; empty when it is missing or no text.
inline std::string textOf(const nlohmann::json& entry, const char* key) { return std::string(textIn(entry, key)); }
// The list under `key` of a seed entry (or of the whole seed), read in place; an empty list when it
// is missing or no list. The reference lives as long as the entry is not changed.
const nlohmann::json& listIn(const nlohmann::json& entry, const char* key);
// Whether `key` of a seed entry holds exactly the text `value`.
bool holdsText(const nlohmann::json& entry, const char* key, std::string_view value);
// The entries of a seed section (a list) whose `key` holds the text `value`, in order.
nlohmann::json entriesWhere(const nlohmann::json& section, const char* key, const QString& value);
// Whether the day of a date or date-time text (its local day) lies from `from` to `to`; an empty
// bound is open. A text that is no date lies in no range.
bool dayInRange(const nlohmann::json& text, const QString& from, const QString& to);
// Sends a store event to every open socket of the store ("/ws/" + storeId).
void sendEventToStore(DevService& service, const std::string& storeId, const nlohmann::json& event);
// Demo order changes that the store hears of: a new order of its store (NEW_ORDER), and an order's
// payment status (PAYMENT_STATUS_UPDATED; false when there is no such order).
void addStoreOrder(DevService& service, const nlohmann::json& order);
bool setOrderPaymentStatus(DevService& service, const QString& orderId, const QString& paymentStatus);
// A scripted failure in a run of writes: from now on, the n-th request (from 1) of `method` whose
// path matches `pattern` (a route pattern, "/orders/:orderId/status") is answered with `reply` in
// place of its handler, so it changes nothing; the others are served as usual.
void failNthWrite(DevService& service, const QByteArray& method, const QString& pattern, int n, Reply reply);
// The order `orderId` of the store `storeId` in the seed's "orders"; nullptr when there is none.
// The const form only reads, so a snapshot of the seed stays shared.
nlohmann::json* storeOrderOf(DevService& service, std::string_view storeId, std::string_view orderId);
const nlohmann::json* storeOrderOf(const DevService& service, std::string_view storeId, std::string_view orderId);
// A new order status as the service sets it, and ORDER_STATUS_UPDATED to the order's store:
// PREPARING and READY carry every line that is not cancelled along (the event says so in
// "item_status"); any other word leaves the lines and sends no "item_status", so the listeners
// read the order again.
void changeOrderStatus(DevService& service, nlohmann::json& order, const std::string& status);
// A payment that the store took in full for an order (a delivery's cash or transfer): recorded as
// PAID with its method and amount, the order PAID, the store told (PAYMENT_STATUS_UPDATED).
void recordCollectedPayment(DevService& service, nlohmann::json& order, const std::string& method);
// The money of a table session's orders: the total of those not cancelled, what is still to be
// paid of the unpaid ones (their totals less the payments confirmed so far), and what the store
// holds (the confirmed payments less their refunds; an order marked paid without any payment
// counts its total).
struct SessionMoney {
  qint64 total = 0;
  qint64 unpaid = 0;
  qint64 paid = 0;
};
SessionMoney sessionMoney(const DevService& service, std::string_view sessionId);
// A new staff call of its store (STAFF_CALL to the store).
void addStaffCall(DevService& service, const nlohmann::json& call);
// A staff entry as the service sends it: without its password, with its store's name.
nlohmann::json staffJson(const ServiceState& state, const nlohmann::json& staff);
// The reply of a sign-in as that staff member: a new token pair, the entry and its permissions.
Reply signInReply(ServiceState& state, const nlohmann::json& staff);

// The id of the staff member's support conversation, made on first use.
std::string supportInboxIdOf(DevService& service, const nlohmann::json& staff);

}  // namespace corvel::devservice
