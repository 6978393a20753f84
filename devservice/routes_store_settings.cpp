#include "devservice/routes.h"

namespace corvel::devservice {
namespace {

// The flag of one store, kept in the state's "store_settings" section by store id; open unless set.
// Read in place: a store that never set it is answered the default without a write.
nlohmann::json acceptingOrdersOf(const DevService& service, const QString& storeId) {
  const nlohmann::json& seed = seedOf(service);
  const auto section = seed.find("store_settings");
  if (section != seed.end() && section->is_object()) {
    const auto settings = section->find(storeId.toStdString());
    if (settings != section->end() && settings->is_object()) return *settings;
  }
  return {{"accepting_orders", true}};
}

// The same flag, made for a change.
nlohmann::json& acceptingOrdersSettings(DevService& service, const QString& storeId) {
  nlohmann::json& section = service.state().data()["store_settings"];
  if (!section.is_object()) section = nlohmann::json::object();
  nlohmann::json& settings = section[storeId.toStdString()];
  if (!settings.is_object()) settings = {{"accepting_orders", true}};
  return settings;
}

}  // namespace

void addStoreSettingsRoutes(DevService& service) {
  const QString path = QStringLiteral("/stores/:storeId/settings/accepting-orders");
  service.route("GET", path,
                storeRoute(service, [&service](const Request&, const nlohmann::json&, const QString& storeId) {
                  return Reply::json(acceptingOrdersOf(service, storeId));
                }));
  // Body {"accepting_orders": bool}; anything else is a 422.
  service.route(
      "PATCH", path,
      storeRoute(service, [&service](const Request& request, const nlohmann::json&, const QString& storeId) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("accepting_orders") || !body["accepting_orders"].is_boolean()) {
          return Reply::error(422, QStringLiteral("VALIDATION_ERROR"),
                              QStringLiteral("accepting_orders must be a boolean"));
        }
        nlohmann::json& settings = acceptingOrdersSettings(service, storeId);
        settings["accepting_orders"] = body["accepting_orders"];
        return Reply::json(settings);
      }));
}

}  // namespace corvel::devservice
