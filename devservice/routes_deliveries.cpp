#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>
#include <string>

namespace corvel::devservice {
namespace {

// A delivery is a remote order of the seed's "orders" ("is_remote" true) as the delivery side
// sees it: the courier's "delivery_staff_id", "delivery_staff_name" and "delivery_claimed_at" once
// taken, and "delivered_at" once delivered. Setting the seed's "delivery_claim_reply" to "list"
// makes a claim answer a bare list after taking the order.
nlohmann::json* storeDelivery(DevService& service, const QString& storeId, const QString& orderId) {
  nlohmann::json* order = storeOrderOf(service, storeId.toStdString(), orderId.toStdString());
  return order && order->value("is_remote", false) ? order : nullptr;
}

bool isDelivered(const nlohmann::json& order) {
  return order.contains("delivered_at") && !order["delivered_at"].is_null();
}
std::string_view takerOf(const nlohmann::json& order) { return textIn(order, "delivery_staff_id"); }

// Whether a time text lies on today's local day.
bool isToday(const nlohmann::json& time) {
  const QString today = serviceNow().date().toString(Qt::ISODate);
  return dayInRange(time, today, today);
}

bool inView(const nlohmann::json& order, const std::string& view, const std::string& staffId) {
  const std::string_view status = textIn(order, "status", "PENDING");
  if (view == "waiting") {
    return takerOf(order).empty() && !isDelivered(order) && status != "CANCELLED" && status != "COMPLETED";
  }
  if (view == "mine") return takerOf(order) == staffId && !isDelivered(order) && status != "CANCELLED";
  if (view == "done_today") return takerOf(order) == staffId && isDelivered(order) && isToday(order["delivered_at"]);
  return false;
}

// As the service sends a delivery: the order's delivery fields, its lines with their option
// names, and without the contact until the order is taken.
nlohmann::json deliveryJson(const nlohmann::json& order) {
  nlohmann::json out = {{"order_id", order.value("id", "")}};
  for (const char* key :
       {"order_number", "status", "payment_status", "total_amount", "shipping_fee", "shipping_distance_km",
        "customer_name", "customer_phone", "customer_lat", "customer_lng", "note", "delivery_staff_id",
        "delivery_staff_name", "delivery_claimed_at", "delivered_at", "created_at"}) {
    const auto value = order.find(key);
    if (value != order.end() && !value->is_null()) out[key] = *value;
  }
  nlohmann::json items = nlohmann::json::array();
  for (const nlohmann::json& item : order.value("items", nlohmann::json::array())) {
    nlohmann::json options = nlohmann::json::array();
    for (const nlohmann::json& option : item.value("options", nlohmann::json::array())) {
      options.push_back(std::string(textIn(option, "option_name", textIn(option, "name"))));
    }
    items.push_back({{"name", item.value("item_name", item.value("name", ""))},
                     {"quantity", item.value("quantity", 1)},
                     {"note", item.value("note", "")},
                     {"options", options}});
  }
  out["items"] = items;
  if (takerOf(order).empty()) {
    for (const char* key : {"customer_name", "customer_phone", "customer_lat", "customer_lng"}) out.erase(key);
    out["contact_hidden"] = true;
  }
  return out;
}

Reply deliveryNotFound() {
  return Reply::error(404, QStringLiteral("ORDER_NOT_FOUND"), QStringLiteral("No such remote order"));
}
Reply notYours() {
  return Reply::error(403, QStringLiteral("DELIVERY_NOT_YOURS"), QStringLiteral("Someone else is delivering"));
}

Reply notAvailable() {
  return Reply::error(409, QStringLiteral("DELIVERY_NOT_AVAILABLE"), QStringLiteral("Not available"));
}

Reply alreadyClaimed(const nlohmann::json& order) {
  nlohmann::json body = {{"error",
                          {{"code", "DELIVERY_ALREADY_CLAIMED"},
                           {"message", "Already claimed"},
                           {"claimed_by_name", order.value("delivery_staff_name", "")}}}};
  return Reply::json(body, 409);
}

std::string nowText() { return serviceNow().toUTC().toString(Qt::ISODate).toStdString(); }

// The courier of a taken order is who handles it; the store hears that the order changed, so every
// list holding it reads it again.
void setCourier(DevService& service, nlohmann::json& order, const nlohmann::json* staff) {
  if (staff) {
    order["delivery_staff_id"] = staff->value("id", "");
    order["delivery_staff_name"] = staff->value("full_name", "");
    order["delivery_claimed_at"] = nowText();
    order["processed_by"] = staff->value("full_name", "");
  } else {
    for (const char* key : {"delivery_staff_id", "delivery_staff_name", "delivery_claimed_at", "processed_by"}) {
      order.erase(key);
    }
  }
  // Without "item_status": the order changed in a way the status does not tell.
  sendEventToStore(
      service, order.value("store_id", ""),
      {{"type", "ORDER_STATUS_UPDATED"}, {"order_id", order["id"]}, {"status", order.value("status", "PENDING")}});
}

}  // namespace

void addDeliveriesRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/stores/:storeId/deliveries"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        const std::string view = request.query.queryItemValue(QStringLiteral("view")).toStdString();
        const std::string staffId = staff.value("id", "");
        const std::string store = storeId.toStdString();
        nlohmann::json list = nlohmann::json::array();
        for (const nlohmann::json& order : listIn(seedOf(service), "orders")) {
          if (holdsText(order, "store_id", store) && order.value("is_remote", false) && inView(order, view, staffId)) {
            list.push_back(deliveryJson(order));
          }
        }
        return Reply::json({{"deliveries", list}});
      }));

  // Takes a waiting order: 409 DELIVERY_ALREADY_CLAIMED (with "claimed_by_name" when known) when
  // someone has it, 409 DELIVERY_NOT_AVAILABLE when it is not accepted yet or is over.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/claim"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* order = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!order) return deliveryNotFound();
        if (!takerOf(*order).empty()) return alreadyClaimed(*order);
        const std::string_view status = textIn(*order, "status", "PENDING");
        if (isDelivered(*order) || status == "PENDING" || status == "CANCELLED" || status == "COMPLETED") {
          return notAvailable();
        }
        setCourier(service, *order, &staff);
        if (seedOf(service).value("delivery_claim_reply", "") == "list") {
          return Reply::json(nlohmann::json::array());
        }
        return Reply::json(deliveryJson(*order));
      }));

  // Gives a taken order back to the waiting list; {"reason"} must not be blank.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/return"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* order = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!order) return deliveryNotFound();
        if (takerOf(*order) != textIn(staff, "id")) return notYours();
        if (isDelivered(*order)) return notAvailable();
        if (request.jsonText("reason").value_or(QString()).trimmed().isEmpty()) {
          return Reply::error(400, QStringLiteral("DELIVERY_RETURN_REASON_REQUIRED"),
                              QStringLiteral("reason is required"));
        }
        setCourier(service, *order, nullptr);
        return Reply::json({{"success", true}});
      }));

  // Marks a taken order delivered with {"collect": "CASH" | "TRANSFER" | ""}: 409 DELIVERY_NOT_READY
  // before the kitchen is done, 409 DELIVERY_PAYMENT_REQUIRED for an unpaid order without a method.
  // The order is completed, and an unpaid one is paid by what the courier collected.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/deliver"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* order = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!order) return deliveryNotFound();
        if (takerOf(*order) != textIn(staff, "id")) return notYours();
        const std::string collect = request.jsonText("collect").value_or(QString()).toStdString();
        if (isDelivered(*order)) {
          // Delivered already: the same answer again, nothing more recorded.
          return Reply::json(
              {{"order_id", order->value("id", "")}, {"collected", 0}, {"method", collect}, {"replayed", true}});
        }
        const std::string_view status = textIn(*order, "status", "PENDING");
        if (status != "READY" && status != "COMPLETED") {
          return Reply::error(409, QStringLiteral("DELIVERY_NOT_READY"), QStringLiteral("Not ready"));
        }
        const bool paid = holdsText(*order, "payment_status", "PAID");
        if (!paid && collect != "CASH" && collect != "TRANSFER") {
          return Reply::error(409, QStringLiteral("DELIVERY_PAYMENT_REQUIRED"), QStringLiteral("Payment required"));
        }
        (*order)["delivered_at"] = nowText();
        if (status != "COMPLETED") changeOrderStatus(service, *order, "COMPLETED");
        if (!paid) recordCollectedPayment(service, *order, collect);
        return Reply::json({{"order_id", order->value("id", "")},
                            {"collected", paid ? 0 : order->value("total_amount", 0)},
                            {"method", collect},
                            {"replayed", false}});
      }));
}

}  // namespace corvel::devservice
