#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <string>

namespace corvel::devservice {
namespace {

// The entry of `section` whose `key` is `value` (and, when given, whose store is `storeId`);
// nullptr when there is none.
nlohmann::json* tablesEntry(DevService& service, const char* section, const char* key, const std::string& value,
                            const std::string& storeId = {}) {
  nlohmann::json& entries = service.state().data()[section];
  if (!entries.is_array()) return nullptr;
  for (nlohmann::json& entry : entries) {
    if (entry.value(key, "") != value) continue;
    if (!storeId.empty() && entry.value("store_id", "") != storeId) continue;
    return &entry;
  }
  return nullptr;
}

// The session `sessionId` of the staff member's store; nullptr when there is none.
nlohmann::json* staffSession(DevService& service, const nlohmann::json& staff, const QString& sessionId) {
  return tablesEntry(service, "table_sessions", "id", sessionId.toStdString(), staff.value("store_id", ""));
}

Reply sessionNotFound() {
  return Reply::error(404, QStringLiteral("SESSION_NOT_FOUND"), QStringLiteral("Session not found"));
}

// 409 for a checkout with money still to take, saying how much ("unpaid_amount").
Reply unpaidRefusal(const char* code, const char* message, qint64 unpaid) {
  return Reply::json({{"error", {{"code", code}, {"message", message}, {"unpaid_amount", unpaid}}}}, 409);
}

bool isOpenSession(const nlohmann::json& session) { return session.value("status", "OPEN") == "OPEN"; }

bool isUnpaidOrder(const nlohmann::json& order) {
  return order.value("status", "") != "CANCELLED" && order.value("payment_status", "") != "PAID";
}

// The chosen options of an ordered item as one text, their names joined by ", ".
std::string optionsText(const nlohmann::json& item) {
  const auto options = item.find("options");
  if (options == item.end()) return {};
  if (options->is_string()) return options->get<std::string>();
  QStringList names;
  for (const nlohmann::json& option : options->is_array() ? *options : nlohmann::json::array()) {
    const std::string_view name = textIn(option, "option_name", textIn(option, "name"));
    if (!name.empty()) names.push_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  return names.join(QStringLiteral(", ")).toStdString();
}

// The orders of a session as the session orders reply lists them, with the session's money.
nlohmann::json sessionOrdersReply(const DevService& service, const std::string& sessionId) {
  nlohmann::json orders = nlohmann::json::array();
  for (const nlohmann::json& order : listIn(seedOf(service), "orders")) {
    if (order.value("session_id", "") != sessionId) continue;
    nlohmann::json lines = nlohmann::json::array();
    for (const nlohmann::json& item : listIn(order, "items")) {
      const qint64 quantity = item.value("quantity", qint64(0));
      lines.push_back({{"name", item.value("item_name", "")},
                       {"quantity", quantity},
                       {"line_total", quantity * item.value("item_price", qint64(0))},
                       {"options", optionsText(item)},
                       {"note", item.value("note", "")}});
    }
    orders.push_back({{"id", order.value("id", "")},
                      {"order_number", order.value("order_number", 0)},
                      {"status", order.value("status", "")},
                      {"payment_status", order.value("payment_status", "")},
                      {"total_amount", order.value("total_amount", qint64(0))},
                      {"created_at", order.value("created_at", nlohmann::json())},
                      {"lines", lines},
                      {"discounts", order.value("discounts", nlohmann::json::array())}});
  }
  const SessionMoney money = sessionMoney(service, sessionId);
  return {{"orders", orders}, {"total_amount", money.total}, {"unpaid_amount", money.unpaid}};
}

// The whole minutes since the session opened; 0 without an opening time.
qint64 minutesOpenOf(const nlohmann::json& session) {
  const QDateTime opened = QDateTime::fromString(QString::fromStdString(session.value("opened_at", "")), Qt::ISODate);
  return opened.isValid() ? std::max<qint64>(0, opened.secsTo(serviceNow().toUTC()) / 60) : 0;
}

// The time charge of a session: an hourly session with an "hourly_rate" runs with the minutes it
// has been open (the rate times the minutes over 60, in whole đồng) until the charge is paid,
// which keeps it as it was then; any other session has its seeded "charge".
nlohmann::json timeChargeOf(const nlohmann::json& session) {
  const bool running = session.value("pricing_mode", "NONE") == "HOURLY" && session.contains("hourly_rate") &&
                       !session.value("charge_paid", false);
  const qint64 minutes = minutesOpenOf(session);
  return {
      {"pricing_mode", session.value("pricing_mode", "NONE")},
      {"charge", running ? session.value("hourly_rate", qint64(0)) * minutes / 60 : session.value("charge", qint64(0))},
      {"paid", session.value("charge_paid", false)},
      {"minutes", running ? nlohmann::json(minutes) : session.value("minutes", nlohmann::json())}};
}

// A table of the board as the service lists it: an occupied one with the money of its session.
nlohmann::json tableStatusJson(const DevService& service, nlohmann::json table) {
  const std::string_view sessionId = textIn(table, "session_id");
  if (holdsText(table, "status", "OCCUPIED") && !sessionId.empty()) {
    const SessionMoney money = sessionMoney(service, sessionId);
    table["unpaid_amount"] = money.unpaid;
    table["paid_amount"] = money.paid;
  }
  return table;
}

// The next order number of a store: one above the highest it has.
qint64 nextOrderNumber(const DevService& service, const std::string& storeId) {
  qint64 highest = 2000;
  for (const nlohmann::json& order : listIn(seedOf(service), "orders")) {
    const nlohmann::json number = order.value("order_number", nlohmann::json());
    if (holdsText(order, "store_id", storeId) && number.is_number_integer()) {
      highest = std::max(highest, number.get<qint64>());
    }
  }
  return highest + 1;
}

// The table of an open session back to free, the session closed, and the store told.
void endTableSession(DevService& service, nlohmann::json& session) {
  session["status"] = "CLOSED";
  const std::string storeId = session.value("store_id", "");
  if (nlohmann::json* table = tablesEntry(service, "tables", "table_id", session.value("table_id", ""), storeId)) {
    const nlohmann::json keep = {{"table_id", (*table)["table_id"]},
                                 {"store_id", (*table)["store_id"]},
                                 {"table_number", (*table)["table_number"]},
                                 {"status", "AVAILABLE"}};
    *table = keep;
  }
  sendEventToStore(service, storeId, {{"type", "SESSION_CLOSED"}, {"session_id", session.value("id", "")}});
}

// An ordered item as the service keeps it: its chosen "options" ([{"option_id"}]) with their
// names and price deltas from the store's option groups, and without "item_name" or "item_price"
// the dish's name and its price plus the options' deltas from the store's menu.
void withMenuPrice(const DevService& service, nlohmann::json& item, const std::string& storeId) {
  const nlohmann::json& data = service.state().data();
  qint64 deltas = 0;
  const nlohmann::json chosen = item.value("options", nlohmann::json::array());
  if (chosen.is_array()) {
    nlohmann::json options = nlohmann::json::array();
    for (const nlohmann::json& pick : chosen) {
      if (!pick.is_object()) continue;
      nlohmann::json option = {{"option_id", pick.value("option_id", "")}};
      for (const nlohmann::json& group : data.value("option_groups", nlohmann::json::array())) {
        for (const nlohmann::json& offered : group.value("options", nlohmann::json::array())) {
          if (offered.value("id", "") != pick.value("option_id", "")) continue;
          const auto delta = static_cast<qint64>(offered.value("price_delta", 0.0));
          deltas += delta;
          option["option_name"] = offered.value("name", "");
          option["price_delta"] = delta;
        }
      }
      options.push_back(option);
    }
    item["options"] = options;
  }
  if (item.contains("item_name") && item.contains("item_price")) return;
  for (const nlohmann::json& dish : data.value("menu_items", nlohmann::json::array())) {
    if (dish.value("id", "") != item.value("menu_item_id", "") || dish.value("store_id", "") != storeId) continue;
    if (!item.contains("item_name")) item["item_name"] = dish.value("name", "");
    if (!item.contains("item_price")) item["item_price"] = dish.value("price", qint64(0)) + deltas;
    return;
  }
}

}  // namespace

// The seed's "tables" (the board's entries, each with its "store_id"; an occupied one's money is
// that of its session) and "table_sessions" (each with "id", "store_id", "table_id", "status" OPEN
// or CLOSED and its time charge: "pricing_mode", "charge" or a running "hourly_rate",
// "charge_paid"). A session's orders are the seed's orders of its "session_id".
void addTablesRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/tables/status"),
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  nlohmann::json tables = nlohmann::json::array();
                  for (const nlohmann::json& table :
                       entriesWhere(seedOf(service).value("tables", nlohmann::json()), "store_id", storeId)) {
                    tables.push_back(tableStatusJson(service, table));
                  }
                  return Reply::json({{"tables", tables}});
                }));

  service.route("GET", QStringLiteral("/table-sessions/:sessionId/orders"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const QString sessionId = request.param(QStringLiteral("sessionId"));
                  if (!staffSession(service, staff, sessionId)) return sessionNotFound();
                  return Reply::json(sessionOrdersReply(service, sessionId.toStdString()));
                }));

  // {"items": [{"menu_item_id", "quantity", "note"?, "options"?, "item_name"?, "item_price"?}],
  // "client_order_id"?} → 201 {"order_id", "status", "replayed"}. The same client order id again
  // with the same items replays the first order (with the status it has now, "CANCELLED" too);
  // with other items it is refused with ORDER_KEY_CONFLICT. Items without a name or a price take
  // them from the store's menu.
  service.route(
      "POST", QStringLiteral("/table-sessions/:sessionId/orders"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        nlohmann::json* session = staffSession(service, staff, request.param(QStringLiteral("sessionId")));
        if (!session) return sessionNotFound();
        if (!isOpenSession(*session)) {
          return Reply::error(409, QStringLiteral("SESSION_CLOSED"), QStringLiteral("Session is closed"));
        }
        const nlohmann::json body = request.json();
        const std::string clientOrderId = body.value("client_order_id", "");
        if (!clientOrderId.empty()) {
          if (const nlohmann::json* earlier =
                  tablesEntry(service, "orders", "client_order_id", clientOrderId, session->value("store_id", ""))) {
            if (earlier->value("client_items", nlohmann::json::array()) !=
                body.value("items", nlohmann::json::array())) {
              return Reply::error(409, QStringLiteral("ORDER_KEY_CONFLICT"),
                                  QStringLiteral("The client order id was used for other items"));
            }
            return Reply::json(
                {{"order_id", (*earlier)["id"]}, {"status", earlier->value("status", "")}, {"replayed", true}});
          }
        }
        const std::string storeId = session->value("store_id", "");
        const std::string id = "order-table-" + std::to_string(service.state().data()["orders"].size() + 1);
        nlohmann::json items = body.value("items", nlohmann::json::array());
        qint64 total = 0;
        int line = 0;
        for (nlohmann::json& item : items) {
          if (!item.is_object()) continue;
          withMenuPrice(service, item, storeId);
          item["id"] = id + "-" + std::to_string(++line);
          item["status"] = "PENDING";
          total += item.value("quantity", qint64(0)) * item.value("item_price", qint64(0));
        }
        const nlohmann::json* table =
            tablesEntry(service, "tables", "table_id", session->value("table_id", ""), storeId);
        nlohmann::json order = {
            {"id", id},
            {"store_id", storeId},
            {"session_id", (*session)["id"]},
            {"table_id", (*session)["table_id"]},
            {"table_number", table ? table->value("table_number", nlohmann::json()) : nlohmann::json()},
            {"order_number", nextOrderNumber(service, storeId)},
            {"is_remote", false},
            {"status", "PENDING"},
            {"payment_status", "PENDING"},
            {"total_amount", total},
            {"created_at", serviceNow().toUTC().toString(Qt::ISODate).toStdString()},
            {"items", items}};
        if (!clientOrderId.empty()) {
          order["client_order_id"] = clientOrderId;
          order["client_items"] = body.value("items", nlohmann::json::array());
        }
        addStoreOrder(service, order);
        return Reply::json({{"order_id", id}, {"status", "PENDING"}, {"replayed", false}}, 201);
      }));

  // {"store_id", "table_id", "guest_count"} → 201 {the session}, or 200 {"guest_count",
  // "opened_at"} of the session the table already has.
  service.route("POST", QStringLiteral("/table-sessions"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = request.json();
                  const std::string storeId = staff.value("store_id", "");
                  if (body.value("store_id", "") != storeId) {
                    return Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not your store"));
                  }
                  nlohmann::json* table =
                      tablesEntry(service, "tables", "table_id", body.value("table_id", ""), storeId);
                  if (!table) return Reply::error(404, QStringLiteral("TABLE_NOT_FOUND"), QStringLiteral("No table"));
                  if (table->value("status", "") == "OCCUPIED") {
                    return Reply::json({{"guest_count", table->value("guest_count", 0)},
                                        {"opened_at", table->value("opened_at", nlohmann::json())}});
                  }
                  nlohmann::json& sessions = service.state().data()["table_sessions"];
                  const std::string id = "session-new-" + std::to_string(sessions.is_array() ? sessions.size() + 1 : 1);
                  const std::string openedAt = serviceNow().toUTC().toString(Qt::ISODate).toStdString();
                  const qint64 guests = body.value("guest_count", qint64(0));
                  nlohmann::json session = {{"id", id},
                                            {"store_id", storeId},
                                            {"table_id", (*table)["table_id"]},
                                            {"status", "OPEN"},
                                            {"guest_count", guests},
                                            {"opened_at", openedAt},
                                            {"pricing_mode", "NONE"},
                                            {"charge", 0},
                                            {"charge_paid", false}};
                  sessions.push_back(session);
                  (*table)["status"] = "OCCUPIED";
                  (*table)["session_id"] = id;
                  (*table)["guest_count"] = guests;
                  (*table)["opened_at"] = openedAt;
                  return Reply::json(session, 201);
                }));

  service.route("PATCH", QStringLiteral("/table-sessions/:sessionId/close"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* session = staffSession(service, staff, request.param(QStringLiteral("sessionId")));
                  if (!session) return sessionNotFound();
                  endTableSession(service, *session);
                  return Reply::json({{"id", (*session)["id"]}, {"status", "CLOSED"}});
                }));

  service.route("GET", QStringLiteral("/stores/:storeId/table-sessions/:sessionId/charge"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString&) {
                  nlohmann::json* session = staffSession(service, staff, request.param(QStringLiteral("sessionId")));
                  if (!session) return sessionNotFound();
                  return Reply::json(timeChargeOf(*session));
                }));

  service.route("POST", QStringLiteral("/stores/:storeId/table-sessions/:sessionId/charge/paid"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString&) {
                  nlohmann::json* session = staffSession(service, staff, request.param(QStringLiteral("sessionId")));
                  if (!session) return sessionNotFound();
                  // The charge stops running where it was paid.
                  const nlohmann::json charge = timeChargeOf(*session);
                  (*session)["charge"] = charge["charge"];
                  (*session)["minutes"] = charge["minutes"];
                  (*session)["charge_paid"] = true;
                  return Reply::json(timeChargeOf(*session));
                }));

  // Refuses a session with an unpaid hourly charge or unpaid orders; else closes it.
  service.route(
      "POST", QStringLiteral("/table-sessions/:sessionId/checkout"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        nlohmann::json* session = staffSession(service, staff, request.param(QStringLiteral("sessionId")));
        if (!session) return sessionNotFound();
        if (!isOpenSession(*session)) {
          return Reply::error(409, QStringLiteral("SESSION_CLOSED"), QStringLiteral("Session is closed"));
        }
        const nlohmann::json charge = timeChargeOf(*session);
        if (charge["pricing_mode"] == "HOURLY" && charge["charge"].get<qint64>() > 0 && !charge["paid"].get<bool>()) {
          return unpaidRefusal("TABLE_CHARGE_UNPAID", "The time charge is not paid", charge["charge"].get<qint64>());
        }
        for (const nlohmann::json& order : listIn(seedOf(service), "orders")) {
          if (order.value("session_id", "") == session->value("id", "") && isUnpaidOrder(order)) {
            return unpaidRefusal("SESSION_UNPAID_ORDERS", "The session has unpaid orders",
                                 sessionMoney(service, textIn(*session, "id")).unpaid);
          }
        }
        endTableSession(service, *session);
        return Reply::json({{"id", (*session)["id"]}, {"status", "CLOSED"}});
      }));
}

}  // namespace corvel::devservice
