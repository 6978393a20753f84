#include "devservice/routes.h"

namespace corvel::devservice {

// The seed's "inventory_items": stock items, each with its "store_id".
void addInventoryRoutes(DevService& service) {
  service.route(
      "GET", QStringLiteral("/stores/:storeId/inventory/items"),
      storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
        return Reply::json({{"items", entriesWhere(service.state().data().value("inventory_items", nlohmann::json()),
                                                   "store_id", storeId)}});
      }));
}

}  // namespace corvel::devservice
