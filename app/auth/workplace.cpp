/*
 * Turns the workplace JSON of the server into Workplace values and offers the loaded list through
 * a provider. parseWorkplacesReply picks the objects out of the reply and has Workplace::fromJson
 * read each one, while loadWorkplaces gets its list from AuthApi.
 */
#include "app/auth/workplace.h"

#include "app/auth/auth_api.h"
#include "app/core/json/json_reader.h"

#include <memory>

namespace corvel {

Workplace Workplace::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Workplace"));
  Workplace workplace;
  workplace.staffId = in.text("staff_id");
  workplace.storeId = in.text("store_id");
  workplace.storeName = in.text("store_name");
  workplace.role = in.text("role");
  workplace.switchable = in.boolean("switchable");
  workplace.reason = in.text("reason");
  workplace.employeeCode = in.text("employee_code");
  workplace.positionName = in.text("position_name");
  workplace.logoUrl = in.text("logo_url");
  (void)in.optionalText("store_status");
  (void)in.boolean("is_active");
  (void)in.optionalText("hire_date");
  return workplace;
}

QList<Workplace> parseWorkplacesReply(const nlohmann::json& body) {
  const JsonReader in(body, QStringLiteral("workplaces reply"));
  QList<Workplace> workplaces;
  const nlohmann::json* items = in.find("workplaces");
  if (!items || !items->is_array()) return workplaces;
  for (const nlohmann::json& item : *items) {
    // An item that is not an object, such as a string, is skipped, but an object with a wrongly
    // typed field makes fromJson throw and the whole list is lost.
    if (item.is_object()) workplaces.push_back(Workplace::fromJson(item));
  }
  return workplaces;
}

QCoro::Task<QList<Workplace>> loadWorkplaces(platform::Ref ref) {
  // The local pointer keeps the API object alive until the awaited reply has come.
  const std::shared_ptr<AuthApi> api = ref.watch(authApiProvider);
  co_return co_await api->fetchWorkplaces();
}

const platform::FutureProvider<QList<Workplace>> workplacesProvider{loadWorkplaces,
                                                                    {.name = QStringLiteral("workplacesProvider")}};

}  // namespace corvel
