/*
 * Turns one table object from the service into a TableStatus and works out how long its session
 * has been open.
 */
#include "app/features/tables/table_status.h"

#include "app/core/json/json_reader.h"

namespace corvel {

TableStatus TableStatus::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("TableStatus"));
  TableStatus table;
  // "id" is read only when "table_id" is missing.
  const std::optional<QString> tableId = in.optionalText("table_id");
  table.tableId = tableId ? *tableId : in.text("id");
  table.tableNumber = in.textForm("table_number");
  // The fallback is the field's own initial value, "AVAILABLE", so a table without a status counts
  // as free.
  table.status = in.text("status", table.status);
  table.sessionId = in.optionalText("session_id");
  table.unpaidAmount = in.truncatedInteger("unpaid_amount");
  table.guestCount = in.truncatedInteger("guest_count");
  table.openedAt = in.tolerantDateTime("opened_at");
  table.paidAmount = in.truncatedInteger("paid_amount");
  return table;
}

}  // namespace corvel

namespace corvel {

std::optional<qint64> minutesOpen(const TableStatus& table, const platform::Clock& clock) {
  if (!table.openedAt) return std::nullopt;
  const qint64 seconds = table.openedAt->secsTo(clock.now());
  // An opening time ahead of the clock gives 0 instead of a negative number; part minutes are
  // dropped, so 119 seconds give 1.
  return seconds < 0 ? 0 : seconds / 60;
}

}  // namespace corvel
