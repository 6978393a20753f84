#include "devservice/routes.h"

namespace corvel::devservice {
namespace {

// Orders that are done or cancelled are no longer active.
bool isActiveOrder(const nlohmann::json& order) {
  const std::string status = order.value("status", "PENDING");
  return status != "COMPLETED" && status != "CANCELLED";
}

}  // namespace

// The seed's "orders": order objects as the service sends them, each with its "store_id".
void addOrdersRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/orders/pending"),
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  nlohmann::json active = nlohmann::json::array();
                  for (const nlohmann::json& order :
                       entriesWhere(service.state().data().value("orders", nlohmann::json()), "store_id", storeId)) {
                    if (isActiveOrder(order)) active.push_back(order);
                  }
                  return Reply::json(active);
                }));

  // The orders created from the day "from" to the day "to" (each optional).
  service.route("GET", QStringLiteral("/stores/:storeId/orders"),
                storeRoute(service, [&service](const Request& request, const nlohmann::json&, const QString& storeId) {
                  const QString from = request.query.queryItemValue(QStringLiteral("from"));
                  const QString to = request.query.queryItemValue(QStringLiteral("to"));
                  nlohmann::json orders = nlohmann::json::array();
                  for (const nlohmann::json& order :
                       entriesWhere(service.state().data().value("orders", nlohmann::json()), "store_id", storeId)) {
                    if (dayInRange(order.value("created_at", nlohmann::json()), from, to)) orders.push_back(order);
                  }
                  return Reply::json({{"orders", orders}});
                }));
}

}  // namespace corvel::devservice
