/*
 * Reads the order reply, taking "replayed" leniently but the status through the strict reader, and
 * reads "order_id" only to check its type.
 */
#include "app/features/tables/table_order_result.h"

#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {

TableOrderResult TableOrderResult::fromJson(const nlohmann::json& json) {
  TableOrderResult result;
  if (!LenientJsonReader(json).isObject()) return result;
  const JsonReader in(json, QStringLiteral("TableOrderResult"));
  result.replayed = in.lenient().isTrue("replayed");
  result.status = in.text("status");
  (void)in.optionalText("order_id");
  return result;
}

}  // namespace corvel
