/*
 * Serves the order routes from the service's JSON state and sends order events to the web sockets
 * of a store. An order is looked up by its id together with a store id, so an id held by another
 * store answers as not found. The handlers that write make all their checks first, then change the
 * JSON in place, and last send the event, so a refused request sends none. The functions outside
 * the unnamed namespace do the shared work of finding an order, changing its status and telling
 * its store, and make no request checks of their own.
 */
#include "devservice/routes.h"
#include "devservice/server_socket.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvel::devservice {
namespace {

// Orders that are done or cancelled are no longer active.
bool isActiveOrder(const nlohmann::json& order) {
  // The test is by exclusion, with PENDING as the fallback word: any status other than the two
  // finished ones, even an unknown one, keeps the order in the pending list.
  const std::string_view status = textIn(order, "status", "PENDING");
  return status != "COMPLETED" && status != "CANCELLED";
}

// The order `orderId` of the staff member's store in the seed; nullptr when there is none.
nlohmann::json* storeOrder(DevService& service, const nlohmann::json& staff, const QString& orderId) {
  // The store id is taken from the staff record and not from the request, so a caller cannot reach
  // another store's order by naming its id.
  return storeOrderOf(service, textIn(staff, "store_id"), orderId.toStdString());
}

Reply orderNotFound() {
  return Reply::error(404, QStringLiteral("ORDER_NOT_FOUND"), QStringLiteral("Order not found"));
}

void sendStoreEvent(DevService& service, const nlohmann::json& staff, const nlohmann::json& event) {
  sendEventToStore(service, staff.value("store_id", ""), event);
}

// A missing status and an empty one both come back as none, so the callers need one test to answer
// 400 for either.
std::optional<std::string> bodyStatus(const Request& request) {
  const std::optional<QString> status = request.jsonText("status");
  if (!status || status->isEmpty()) return std::nullopt;
  return status->toStdString();
}

// 409 for an order whose life is over: a cancelled or a completed one takes no more changes.
std::optional<Reply> finishedOrderRefusal(const nlohmann::json& order) {
  // The two finished states get error codes of their own, so a client can tell them apart. Any
  // other word passes, which makes this a check to run before a change and not a check of the word
  // itself.
  const std::string_view status = textIn(order, "status", "PENDING");
  if (status == "CANCELLED") {
    return Reply::error(409, QStringLiteral("ORDER_ALREADY_CANCELLED"), QStringLiteral("Order is already cancelled"));
  }
  if (status == "COMPLETED") {
    return Reply::error(409, QStringLiteral("ORDER_ALREADY_COMPLETED"), QStringLiteral("Order is already completed"));
  }
  return std::nullopt;
}

bool isOrderStatusWord(std::string_view status) {
  // The comparison is exact and case-sensitive: "READY" is found, "ready" is not.
  for (std::string_view word : {"PENDING", "PREPARING", "READY", "COMPLETED", "CANCELLED"}) {
    if (status == word) return true;
  }
  return false;
}

// An item takes the order words except COMPLETED, which belongs to the order as a whole: READY
// passes, while COMPLETED and an unknown word are refused.
bool isItemStatusWord(std::string_view status) { return status != "COMPLETED" && isOrderStatusWord(status); }

constexpr qsizetype cancelNoteLimit = 300;  // code points of the trimmed note

// Why a cancel body is refused: a reason code that is none of the five, OTHER without a note, a
// note over the limit. None when it is sound.
std::optional<Reply> cancelBodyRefusal(const Request& request) {
  // A missing code becomes the empty string, which matches none of the five words and so ends in
  // the same refusal as an unknown code.
  const QString code = request.jsonText("reason_code").value_or(QString());
  bool known = false;
  for (QLatin1String word : {QLatin1String("OUT_OF_STOCK"), QLatin1String("CUSTOMER_REQUEST"),
                             QLatin1String("WRONG_ORDER"), QLatin1String("STORE_CLOSED"), QLatin1String("OTHER")}) {
    known = known || code == word;
  }
  if (!known) {
    return Reply::error(400, QStringLiteral("CANCEL_REASON_CODE_INVALID"), QStringLiteral("Unknown reason_code"));
  }
  const QString reason = request.jsonText("reason").value_or(QString()).trimmed();
  // The note is trimmed before this test, so OTHER with a note of spaces only is refused like
  // OTHER with no note.
  if (code == QLatin1String("OTHER") && reason.isEmpty()) {
    return Reply::error(400, QStringLiteral("CANCEL_REASON_REQUIRED"), QStringLiteral("reason is required for OTHER"));
  }
  // QString counts UTF-16 units, where a character such as an emoji can take two. Converting to
  // UCS-4 counts code points: 300 emoji are 600 units but 300 code points and pass, while 301
  // letters are refused. The limit holds for all five reason codes, not just OTHER.
  if (reason.toUcs4().size() > cancelNoteLimit) {
    return Reply::error(400, QStringLiteral("CANCEL_REASON_TOO_LONG"),
                        QStringLiteral("reason is limited to 300 characters"));
  }
  return std::nullopt;
}

}  // namespace

// Sends one event to the sockets the service lists under the store's path: store "s1" is reached
// at "/ws/s1". With no socket on that path the loop does nothing, and the event is not kept for
// later.
void sendEventToStore(DevService& service, const std::string& storeId, const nlohmann::json& event) {
  const QString path = QStringLiteral("/ws/") + QString::fromStdString(storeId);
  for (ServerSocket* socket : service.sockets(path)) socket->sendJson(event);
}

void addStoreOrder(DevService& service, const nlohmann::json& order) {
  // The order is appended before the event goes out, so a client that reacts to NEW_ORDER by
  // fetching the order can find it.
  service.state().appendOrder(order);
  sendEventToStore(service, order.value("store_id", ""), {{"type", "NEW_ORDER"}, {"order_id", order.value("id", "")}});
}

// Looks the order up by id alone, without a store check, so a caller acting for a staff member
// must have checked the store first. The event goes to the store named in the order itself. An
// unknown id returns false and sends nothing.
bool setOrderPaymentStatus(DevService& service, const QString& orderId, const QString& paymentStatus) {
  nlohmann::json* order = service.state().orderById(orderId.toStdString());
  if (!order) return false;
  (*order)["payment_status"] = paymentStatus.toStdString();
  sendEventToStore(service, order->value("store_id", ""),
                   {{"type", "PAYMENT_STATUS_UPDATED"},
                    {"order_id", (*order)["id"]},
                    {"payment_status", paymentStatus.toStdString()}});
  return true;
}

const nlohmann::json* storeOrderOf(const DevService& service, std::string_view storeId, std::string_view orderId) {
  const nlohmann::json& orders = listIn(seedOf(service), "orders");
  // The index is tried first, and its answer counts only when the store matches as well. If stores
  // A and B both have an order "7" and the index gives A's, a request for B falls through to the
  // scan below and finds B's own.
  if (const nlohmann::json* order = service.state().orderById(orderId);
      order && textIn(*order, "store_id") == storeId) {
    return order;
  }
  // An id that another store's order holds first.
  for (const nlohmann::json& order : orders) {
    if (holdsText(order, "id", orderId) && textIn(order, "store_id") == storeId) return &order;
  }
  return nullptr;
}

nlohmann::json* storeOrderOf(DevService& service, std::string_view storeId, std::string_view orderId) {
  // The document is this state's own from here, so the order found may be changed: through the
  // index, as a change of that order alone, else as a change of the whole.
  if (nlohmann::json* order = service.state().orderById(orderId); order && textIn(*order, "store_id") == storeId) {
    return order;
  }
  // Indexing with [] adds a null "orders" when the key is absent, so the type is tested before the
  // search goes on. This non-const data() call also has to come before the read-only search, so
  // that the pointer found lies in the document opened for change.
  if (!service.state().data()["orders"].is_array()) return nullptr;
  // The cast only takes off the const that as_const put on for picking the read-only overload; the
  // service passed in was not const to begin with.
  return const_cast<nlohmann::json*>(storeOrderOf(std::as_const(service), storeId, orderId));
}

// Sets the status and tells the store, without asking whether the order is already finished; the
// status route runs finishedOrderRefusal before it calls this.
void changeOrderStatus(DevService& service, nlohmann::json& order, const std::string& status) {
  order["status"] = status;
  nlohmann::json event = {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", order["id"]}, {"status", status}};
  // Only PREPARING and READY are carried over to the items. With items PENDING and CANCELLED, a
  // change to READY leaves them READY and CANCELLED, and the event gets "item_status". For the
  // other words the items stay as they are and the event has no such field.
  if (status == "PREPARING" || status == "READY") {
    for (nlohmann::json& item : order["items"]) {
      if (item.value("status", "PENDING") != "CANCELLED") item["status"] = status;
    }
    event["item_status"] = status;
  }
  sendEventToStore(service, order.value("store_id", ""), event);
}

// The seed's "orders": order objects as the service sends them, each with its "store_id".
void addOrdersRoutes(DevService& service) {
  // The orders answered are read in place: a large reply is written from a snapshot of the seed
  // on a worker, so this thread copies none of them.
  service.route("GET", QStringLiteral("/stores/:storeId/orders/pending"),
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  const ServiceState& state = service.state();
                  const std::string store = storeId.toStdString();
                  const nlohmann::json& orders = listIn(state.data(), "orders");
                  // Places in the "orders" array are collected instead of the orders themselves.
                  // For s1 PENDING, s2 READY, s1 COMPLETED and s1 READY, a request for s1 collects
                  // 0 and 3. The places hold only while the array keeps its order, so they are
                  // handed to the reply at once.
                  std::vector<std::size_t> active;
                  for (std::size_t place = 0; place < orders.size(); ++place) {
                    if (holdsText(orders[place], "store_id", store) && isActiveOrder(orders[place])) {
                      active.push_back(place);
                    }
                  }
                  return Reply::ordersOf(state, std::move(active));
                }));

  // The orders created from the day "from" to the day "to" (each optional).
  service.route("GET", QStringLiteral("/stores/:storeId/orders"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json&, const QString& storeId) {
                  const ServiceState& state = service.state();
                  // queryItemValue gives an empty string for a parameter that is not in the query,
                  // and dayInRange receives it as it is.
                  const QString from = request.query.queryItemValue(QStringLiteral("from"));
                  const QString to = request.query.queryItemValue(QStringLiteral("to"));
                  const std::string store = storeId.toStdString();
                  const nlohmann::json& orders = listIn(state.data(), "orders");
                  std::vector<std::size_t> places;
                  for (std::size_t place = 0; place < orders.size(); ++place) {
                    const nlohmann::json& order = orders[place];
                    const auto created = order.find("created_at");
                    // An order without "created_at" is left out even when no range is asked for.
                    // The test against end() must come before the iterator is read in dayInRange.
                    if (holdsText(order, "store_id", store) && created != order.end() &&
                        dayInRange(*created, from, to)) {
                      places.push_back(place);
                    }
                  }
                  return Reply::ordersOf(state, std::move(places), "orders");
                }));

  service.route("GET", QStringLiteral("/orders/:orderId"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  // as_const picks the read-only overload, so answering a GET does not open the
                  // document for change.
                  const nlohmann::json* order = storeOrderOf(std::as_const(service), textIn(staff, "store_id"),
                                                             request.param(QStringLiteral("orderId")).toStdString());
                  return order ? Reply::jsonOf(service.state().snapshot(), *order) : orderNotFound();
                }));

  // Cancels with {"reason_code", "reason"?}: the code one of the five reasons, "reason" required
  // for OTHER and at most 300 code points once trimmed. A cancelled, completed or paid order is
  // refused with 409. The store hears ORDER_CANCELLED.
  service.route("POST", QStringLiteral("/orders/:orderId/cancel"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* order = storeOrder(service, staff, request.param(QStringLiteral("orderId")));
                  if (!order) return orderNotFound();
                  // This must come before the writes below, which read "reason_code" through the
                  // optional without testing it. It also settles which error wins: a bad body for
                  // an already cancelled order gets 400, not 409.
                  if (std::optional<Reply> refused = cancelBodyRefusal(request)) return *refused;
                  if (std::optional<Reply> refused = finishedOrderRefusal(*order)) return *refused;
                  if (holdsText(*order, "payment_status", "PAID")) {
                    return Reply::error(409, QStringLiteral("ORDER_ALREADY_PAID"),
                                        QStringLiteral("A paid order cannot be cancelled"));
                  }
                  (*order)["status"] = "CANCELLED";
                  (*order)["cancel_reason_code"] = request.jsonText("reason_code")->toStdString();
                  (*order)["cancel_reason"] = request.jsonText("reason").value_or(QString()).trimmed().toStdString();
                  // Sent after the status, code and note are all written, so the order is complete
                  // by the time the store hears of it.
                  sendStoreEvent(service, staff, {{"type", "ORDER_CANCELLED"}, {"order_id", (*order)["id"]}});
                  return Reply::json({{"success", true}});
                }));

  // A new order status, one of the five words; a cancelled or completed order takes none.
  service.route("PATCH", QStringLiteral("/orders/:orderId/status"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* order = storeOrder(service, staff, request.param(QStringLiteral("orderId")));
                  if (!order) return orderNotFound();
                  const std::optional<std::string> status = bodyStatus(request);
                  if (!status || !isOrderStatusWord(*status)) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                        QStringLiteral("status is not an order status"));
                  }
                  // The word is checked before the state of the order, so an unknown word gets 400
                  // even on a finished order.
                  if (std::optional<Reply> refused = finishedOrderRefusal(*order)) return *refused;
                  changeOrderStatus(service, *order, *status);
                  return Reply::json({{"success", true}});
                }));

  service.route("PATCH", QStringLiteral("/order-items/:itemId/status"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string itemId = request.param(QStringLiteral("itemId")).toStdString();
                  const std::optional<std::string> status = bodyStatus(request);
                  if (!status) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("status is required"));
                  }
                  if (!isItemStatusWord(*status)) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                        QStringLiteral("status is not an item status"));
                  }
                  const std::string store = staff.value("store_id", "");
                  // The path names only the item, so the store's orders are searched for it and
                  // the first item with that id is taken. Without an "orders" list the loop has
                  // nothing to visit and the answer is the 404 below.
                  for (nlohmann::json& order : service.state().data()["orders"]) {
                    if (order.value("store_id", "") != store || !order.contains("items")) continue;
                    for (nlohmann::json& item : order["items"]) {
                      if (item.value("id", "") != itemId) continue;
                      // The refusal depends on the order that holds the item: once that order is
                      // finished, its items can no longer change either.
                      if (std::optional<Reply> refused = finishedOrderRefusal(order)) return *refused;
                      // Only this item changes. The order's own status is not worked out anew,
                      // even when all its items have reached the same word.
                      item["status"] = *status;
                      sendStoreEvent(service, staff,
                                     {{"type", "ORDER_ITEM_STATUS_UPDATED"},
                                      {"order_id", order["id"]},
                                      {"order_item_id", itemId},
                                      {"status", *status}});
                      return Reply::json({{"success", true}});
                    }
                  }
                  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Order item not found"));
                }));
}

}  // namespace corvel::devservice

namespace corvel::devservice {

// Answers the nth request that matches the method and the route pattern with the given reply,
// once. It listens to requestReceived and counts matches: with n = 3 the first two pass untouched,
// and the third queues the reply and ends the listening. An n of 1 or less acts on the first
// match.
void failNthWrite(DevService& service, const QByteArray& method, const QString& pattern, int n, Reply reply) {
  // The counter and the connection outlive this call, so the lambda shares them by pointer. The
  // connection has to be a pointer for another reason too: connect returns it only after the
  // lambda has been made.
  auto seen = std::make_shared<int>(0);
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&service, &DevService::requestReceived, &service,
                                 [&service, method, pattern, n, reply, seen, connection](const Request& request) {
                                   if (request.method != method || !matchRoute(pattern, request.path)) return;
                                   if (++*seen < n) return;
                                   // Recorded before it is answered: the queued reply answers this very request.
                                   service.queueReplies(method, request.path, {reply});
                                   QObject::disconnect(*connection);
                                 });
}

}  // namespace corvel::devservice
