#pragma once
// The time charge of a table session: what the hours at the table cost, and whether it is paid.

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct TimeCharge {
  QString pricingMode = QStringLiteral("NONE");  // "HOURLY" charges the time
  qint64 charge = 0;                             // đồng, a fraction cut off
  bool paid = false;

  // "minutes" may be a number or null (not kept); a wrong kind anywhere fails with JsonFormatError.
  static TimeCharge fromJson(const nlohmann::json& json);
  // Only an hourly charge above 0 is a charge at all.
  bool isHourlyCharge() const { return pricingMode == QLatin1String("HOURLY") && charge > 0; }
  friend bool operator==(const TimeCharge&, const TimeCharge&) = default;
};

}  // namespace corvel
