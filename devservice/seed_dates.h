#pragma once
// Dates in the seed that follow the day the stand-in starts on, so the demo always has today's
// shift, today's orders and a running clock-in. Every text of the seed may hold these marks:
//   "{today}", "{yesterday}", "{tomorrow}"  the local day, "yyyy-MM-dd";
//   "{today+Nd}", "{today-Nd}"               the local day N days after or before today;
//   "{now-Nm}"                               N minutes before now, an ISO 8601 time in UTC ("…Z").

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace corvel::devservice {

// Replaces the marks in every text of the document, in place.
void resolveSeedDates(nlohmann::json& document, const QDateTime& now);

}  // namespace corvel::devservice
