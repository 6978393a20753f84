/*
 * Keeps the staff calls of all stores in one "staff_calls" array of the state, told apart by
 * "store_id". Adding a call stores it and sends it to its store as an event; the two routes list a
 * store's calls and handle one by its id. Stored entries must keep "store_id", since both routes
 * select by it, while the copies sent out drop it.
 */
#include "devservice/routes.h"

namespace corvel::devservice {

void addStaffCall(DevService& service, const nlohmann::json& call) {
  // A missing list starts as null here, which push_back turns into an array.
  service.state().data()["staff_calls"].push_back(call);
  nlohmann::json event = call;
  event.erase("store_id");
  event["type"] = "STAFF_CALL";
  sendEventToStore(service, call.value("store_id", ""), event);
}

// The seed's "staff_calls": open calls as the service lists them, each with its "store_id".
// Handling one drops every call of its table in its store and the store hears STAFF_CALL_HANDLED.
void addStaffCallsRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/staff-calls"),
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  nlohmann::json items = entriesWhere(
                      seedOf(service).value("staff_calls", nlohmann::json::array()), "store_id", storeId);
                  for (nlohmann::json& item : items) item.erase("store_id");
                  return Reply::json({{"items", items}});
                }));

  service.route("POST", QStringLiteral("/stores/:storeId/staff-calls/:callId/handle"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json&, const QString& storeId) {
                  nlohmann::json& calls = service.state().data()["staff_calls"];
                  const std::string callId = request.param(QStringLiteral("callId")).toStdString();
                  std::string tableId;
                  for (const nlohmann::json& call : calls.is_array() ? calls : nlohmann::json::array()) {
                    if (call.value("call_id", "") == callId && call.value("store_id", "") == storeId.toStdString()) {
                      tableId = call.value("table_id", "");
                    }
                  }
                  // Empty when no call matched, and also when the matched call names no table:
                  // going on with an empty id would drop the store's calls that have no table.
                  if (tableId.empty()) {
                    return Reply::error(404, QStringLiteral("STAFF_CALL_NOT_FOUND"), QStringLiteral("Call not found"));
                  }
                  nlohmann::json left = nlohmann::json::array();
                  for (const nlohmann::json& call : calls) {
                    if (call.value("table_id", "") != tableId || call.value("store_id", "") != storeId.toStdString()) {
                      left.push_back(call);
                    }
                  }
                  calls = left;
                  // "call_id" names just the requested call, though the table's other calls are
                  // gone too; handling one of those afterwards gets the 404 above.
                  sendEventToStore(service, storeId.toStdString(),
                                   {{"type", "STAFF_CALL_HANDLED"}, {"table_id", tableId}, {"call_id", callId}});
                  return Reply::json({{"call_id", callId}, {"handled", true}});
                }));
}

}  // namespace corvel::devservice
