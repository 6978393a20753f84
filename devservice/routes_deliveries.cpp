#include "devservice/routes.h"

#include <QDateTime>
#include <string>

namespace corvel::devservice {
namespace {

// The seed's "delivery_orders": remote orders as the delivery side sends them, each with its
// "store_id"; the courier's "delivery_staff_id" and "delivery_staff_name" once taken, and
// "delivered_at" once delivered. Setting the section's neighbour "delivery_claim_reply" to
// "list" makes a claim answer a bare list after taking the order.
nlohmann::json& deliverySection(DevService& service) { return service.state().data()["delivery_orders"]; }

nlohmann::json* storeDelivery(DevService& service, const QString& storeId, const QString& orderId) {
  nlohmann::json& section = deliverySection(service);
  if (!section.is_array()) return nullptr;
  for (nlohmann::json& entry : section) {
    if (entry.value("order_id", "") == orderId.toStdString() && entry.value("store_id", "") == storeId.toStdString()) {
      return &entry;
    }
  }
  return nullptr;
}

bool isDelivered(const nlohmann::json& entry) {
  return entry.contains("delivered_at") && !entry["delivered_at"].is_null();
}
std::string takerOf(const nlohmann::json& entry) { return entry.value("delivery_staff_id", ""); }

bool inView(const nlohmann::json& entry, const std::string& view, const std::string& staffId) {
  const std::string status = entry.value("status", "");
  if (view == "waiting") {
    return takerOf(entry).empty() && !isDelivered(entry) && status != "CANCELLED" && status != "COMPLETED";
  }
  if (view == "mine") return takerOf(entry) == staffId && !isDelivered(entry);
  if (view == "done_today") return takerOf(entry) == staffId && isDelivered(entry);
  return false;
}

// As the service sends an entry: without the store id, and without the contact until it is taken.
nlohmann::json deliveryJson(const nlohmann::json& entry) {
  nlohmann::json out = entry;
  out.erase("store_id");
  if (takerOf(entry).empty()) {
    for (const char* key : {"customer_name", "customer_phone", "customer_lat", "customer_lng"}) out.erase(key);
    out["contact_hidden"] = true;
  }
  return out;
}

Reply deliveryNotFound() { return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Delivery not found")); }
Reply notYours() {
  return Reply::error(403, QStringLiteral("DELIVERY_NOT_YOURS"), QStringLiteral("Someone else is delivering"));
}

Reply alreadyClaimed(const nlohmann::json& entry) {
  nlohmann::json body = {{"error",
                          {{"code", "DELIVERY_ALREADY_CLAIMED"},
                           {"message", "Already claimed"},
                           {"claimed_by_name", entry.value("delivery_staff_name", "")}}}};
  return Reply::json(body, 409);
}

std::string nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

}  // namespace

void addDeliveriesRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/stores/:storeId/deliveries"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        const std::string view = request.query.queryItemValue(QStringLiteral("view")).toStdString();
        const std::string staffId = staff.value("id", "");
        nlohmann::json list = nlohmann::json::array();
        const nlohmann::json& section = deliverySection(service);
        for (const nlohmann::json& entry : entriesWhere(section, "store_id", storeId)) {
          if (inView(entry, view, staffId)) list.push_back(deliveryJson(entry));
        }
        return Reply::json({{"deliveries", list}});
      }));

  // Takes a waiting order: 409 DELIVERY_ALREADY_CLAIMED (with "claimed_by_name" when known) when
  // someone has it, 409 DELIVERY_NOT_AVAILABLE when it is not accepted yet or is over.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/claim"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* entry = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!entry) return deliveryNotFound();
        if (!takerOf(*entry).empty()) return alreadyClaimed(*entry);
        const std::string status = entry->value("status", "");
        if (isDelivered(*entry) || status == "PENDING" || status == "CANCELLED" || status == "COMPLETED") {
          return Reply::error(409, QStringLiteral("DELIVERY_NOT_AVAILABLE"), QStringLiteral("Not available"));
        }
        (*entry)["delivery_staff_id"] = staff.value("id", "");
        (*entry)["delivery_staff_name"] = staff.value("full_name", "");
        (*entry)["delivery_claimed_at"] = nowText();
        if (service.state().data().value("delivery_claim_reply", "") == "list") {
          return Reply::json(nlohmann::json::array());
        }
        return Reply::json(deliveryJson(*entry));
      }));

  // Gives a taken order back to the waiting list; {"reason"} must not be blank.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/return"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* entry = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!entry) return deliveryNotFound();
        if (takerOf(*entry) != staff.value("id", "")) return notYours();
        if (request.jsonText("reason").value_or(QString()).trimmed().isEmpty()) {
          return Reply::error(400, QStringLiteral("DELIVERY_RETURN_REASON_REQUIRED"),
                              QStringLiteral("reason is required"));
        }
        for (const char* key : {"delivery_staff_id", "delivery_staff_name", "delivery_claimed_at"}) {
          entry->erase(key);
        }
        return Reply::json({{"success", true}});
      }));

  // Marks a taken order delivered with {"collect": "CASH" | "TRANSFER" | ""}: 409 DELIVERY_NOT_READY
  // before the kitchen is done, 409 DELIVERY_PAYMENT_REQUIRED for an unpaid order without a method.
  service.route(
      "POST", QStringLiteral("/stores/:storeId/deliveries/:orderId/deliver"),
      storeRoute(service, [&service](const Request& request, const nlohmann::json& staff, const QString& storeId) {
        nlohmann::json* entry = storeDelivery(service, storeId, request.param(QStringLiteral("orderId")));
        if (!entry) return deliveryNotFound();
        if (takerOf(*entry) != staff.value("id", "")) return notYours();
        const std::string status = entry->value("status", "");
        if (status != "READY" && status != "COMPLETED") {
          return Reply::error(409, QStringLiteral("DELIVERY_NOT_READY"), QStringLiteral("Not ready"));
        }
        const std::string collect = request.jsonText("collect").value_or(QString()).toStdString();
        const bool paid = entry->value("payment_status", "") == "PAID";
        if (!paid && collect != "CASH" && collect != "TRANSFER") {
          return Reply::error(409, QStringLiteral("DELIVERY_PAYMENT_REQUIRED"), QStringLiteral("Payment required"));
        }
        (*entry)["status"] = "COMPLETED";
        (*entry)["payment_status"] = "PAID";
        (*entry)["delivered_at"] = nowText();
        return Reply::json({{"order_id", entry->value("order_id", "")},
                            {"collected", paid ? 0 : entry->value("total_amount", 0)},
                            {"method", collect},
                            {"replayed", false}});
      }));
}

}  // namespace corvel::devservice
