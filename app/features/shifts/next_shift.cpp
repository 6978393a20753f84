#include "app/features/shifts/next_shift.h"

#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {

std::optional<NextShift> NextShift::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("NextShift"));
  NextShift shift;
  shift.storeId = in.text("store_id");
  shift.storeName = in.text("store_name");
  shift.shiftName = in.text("shift_name");
  const std::optional<QDateTime> startsAt = in.tolerantDateTime("starts_at");
  const std::optional<QDateTime> endsAt = in.tolerantDateTime("ends_at");
  shift.inProgress = in.boolean("in_progress");
  shift.isCurrentWorkplace = in.boolean("is_current_workplace");
  (void)in.optionalText("assignment_id");
  if (!startsAt || !endsAt || shift.storeId.isEmpty()) return std::nullopt;
  shift.startsAt = startsAt->toLocalTime();
  shift.endsAt = endsAt->toLocalTime();
  return shift;
}

QList<NextShift> parseNextShiftsReply(const nlohmann::json& body) {
  QList<NextShift> shifts;
  if (!body.is_object()) return shifts;
  const JsonReader in(body, QStringLiteral("next shifts reply"));
  const nlohmann::json* list = in.find("shifts");
  if (!list) return shifts;
  if (!list->is_array()) in.fail("shifts", QStringLiteral("is not a list"));
  for (const nlohmann::json& item : *list) {
    if (!item.is_object()) continue;
    if (std::optional<NextShift> shift = NextShift::fromJson(item)) shifts.push_back(std::move(*shift));
  }
  return shifts;
}

}  // namespace corvel
