/*
 * Reads the next-shifts reply item by item: parseNextShiftsReply hands each object of the list to
 * fromJson, and an item for which that returns none is dropped.
 */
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
  // Decided only after every key is read, so a key of the wrong type still fails the read in an
  // item that would be dropped. The dereferences below rely on this check.
  if (!startsAt || !endsAt || shift.storeId.isEmpty()) return std::nullopt;
  shift.startsAt = startsAt->toLocalTime();
  shift.endsAt = endsAt->toLocalTime();
  return shift;
}

QList<NextShift> parseNextShiftsReply(const nlohmann::json& body) {
  return readObjectOr(body, [](const nlohmann::json& reply) {
    return JsonReader(reply, QStringLiteral("next shifts reply")).objectsSkippingOthers("shifts", &NextShift::fromJson);
  });
}

}  // namespace corvel
