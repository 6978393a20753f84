/*
 * Reads a time charge from JSON, with the struct's own "NONE" as the fallback mode, which does not
 * count as an hourly charge.
 */
#include "app/features/tables/time_charge.h"

#include "app/core/json/json_reader.h"

namespace corvel {

TimeCharge TimeCharge::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("TimeCharge"));
  TimeCharge charge;
  charge.pricingMode = in.text("pricing_mode", charge.pricingMode);
  charge.charge = in.truncatedInteger("charge");
  charge.paid = in.boolean("paid");
  (void)in.optionalReal("minutes");
  return charge;
}

}  // namespace corvel
