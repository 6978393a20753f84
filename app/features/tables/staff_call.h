#pragma once
// A guest's call for staff at a table, as the service lists it and the store socket announces it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct StaffCall {
  QString callId;
  QString tableId;
  QString tableName;                        // "" when missing or not a text
  QString reason = QStringLiteral("HELP");  // "ORDER", "PAYMENT"; anything else asks for help
  std::optional<QDateTime> calledAt;

  // None unless the value is an object with non-empty texts under "call_id" and "table_id".
  static std::optional<StaffCall> tryParse(const nlohmann::json& json);
  friend bool operator==(const StaffCall&, const StaffCall&) = default;
};

// The calls after one store event's data: "STAFF_CALL" appends a call whose id is not listed yet,
// "STAFF_CALL_HANDLED" drops every call of its "table_id"; anything else changes nothing.
QList<StaffCall> applyStaffCallEvent(QList<StaffCall> calls, const nlohmann::json& data);

// One call per table: a later call of a table replaces the kept one only when it has a time and
// the kept one has none or an earlier one. Sorted by time, oldest first, calls without a time first.
QList<StaffCall> latestCallPerTable(const QList<StaffCall>& calls);

}  // namespace corvel
