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
  table.status = in.text("status", table.status);
  table.sessionId = in.optionalText("session_id");
  table.unpaidAmount = in.money("unpaid_amount");
  table.guestCount = in.integer("guest_count");
  table.openedAt = in.optionalDateTime("opened_at");
  table.paidAmount = in.money("paid_amount");
  return table;
}

}  // namespace corvel
