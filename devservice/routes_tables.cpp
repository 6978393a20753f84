#include "devservice/routes.h"

namespace corvel::devservice {

// The seed's "tables": the tables board's entries, each with its "store_id".
void addTablesRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/stores/:storeId/tables/status"),
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  return Reply::json({{"tables", entriesWhere(service.state().data().value("tables", nlohmann::json()),
                                                              "store_id", storeId)}});
                }));
}

}  // namespace corvel::devservice
