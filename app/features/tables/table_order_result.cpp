#include "app/features/tables/table_order_result.h"

#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {

TableOrderResult TableOrderResult::fromJson(const nlohmann::json& json) {
  TableOrderResult result;
  if (!json.is_object()) return result;
  const JsonReader in(json, QStringLiteral("TableOrderResult"));
  const auto replayed = json.find("replayed");
  result.replayed = replayed != json.end() && replayed->is_boolean() && replayed->get<bool>();
  result.status = in.text("status");
  (void)in.optionalText("order_id");
  return result;
}

}  // namespace corvel
