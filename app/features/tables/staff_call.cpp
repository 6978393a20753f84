/*
 * Turns service JSON into staff calls and keeps lists of them. Each event is parsed and applied to
 * a list taken by value, so the caller gets the new list back and stores it itself. For display,
 * such a list is then reduced to one call per table and ordered with the same time comparison that
 * picks the call to keep.
 */
#include "app/features/tables/staff_call.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/lenient_json_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace corvel {
namespace {

std::optional<QString> staffCallText(const nlohmann::json& json, const char* key) {
  return LenientJsonReader(json).text(key);
}

// A missing time counts as earlier than any real one, and two missing times as equal. That keeps
// the order strict, as the sort below requires.
bool calledBefore(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
  if (!a) return b.has_value();
  return b && *a < *b;
}

}  // namespace

std::optional<StaffCall> StaffCall::tryParse(const nlohmann::json& json) {
  if (!LenientJsonReader(json).isObject()) return std::nullopt;
  const std::optional<QString> callId = staffCallText(json, "call_id");
  const std::optional<QString> tableId = staffCallText(json, "table_id");
  if (!callId || callId->isEmpty() || !tableId || tableId->isEmpty()) return std::nullopt;
  StaffCall call;
  call.callId = *callId;
  call.tableId = *tableId;
  call.tableName = staffCallText(json, "table_name").value_or(QString());
  // Without a text here the member's default stays, so the reason becomes "HELP".
  call.reason = staffCallText(json, "reason").value_or(call.reason);
  if (const std::optional<QString> calledAt = staffCallText(json, "called_at")) {
    call.calledAt = tryParseDateTime(*calledAt);
  }
  return call;
}

QList<StaffCall> applyStaffCallEvent(QList<StaffCall> calls, const nlohmann::json& data) {
  const QString type = staffCallText(data, "type").value_or(QString());
  if (type == QLatin1String("STAFF_CALL")) {
    const std::optional<StaffCall> call = StaffCall::tryParse(data);
    if (!call) return calls;
    const bool listed =
        std::any_of(calls.begin(), calls.end(), [&call](const StaffCall& held) { return held.callId == call->callId; });
    // A repeated announcement of the same id leaves the first entry and its position unchanged.
    if (!listed) calls.push_back(*call);
    return calls;
  }
  if (type == QLatin1String("STAFF_CALL_HANDLED")) {
    const std::optional<QString> tableId = staffCallText(data, "table_id");
    if (!tableId || tableId->isEmpty()) return calls;
    calls.removeIf([&tableId](const StaffCall& held) { return held.tableId == *tableId; });
  }
  return calls;
}

QList<StaffCall> latestCallPerTable(const QList<StaffCall>& calls) {
  QList<StaffCall> kept;
  for (const StaffCall& call : calls) {
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&call](const StaffCall& held) { return held.tableId == call.tableId; });
    if (found == kept.end()) {
      // With times none, 10:05 and 10:02 for one table, 10:05 replaces the first and 10:02 is
      // passed over. Equal times keep the earlier entry.
      kept.push_back(call);
    } else if (call.calledAt && calledBefore(found->calledAt, call.calledAt)) {
      *found = call;
    }
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const StaffCall& a, const StaffCall& b) { return calledBefore(a.calledAt, b.calledAt); });
  return kept;
}

}  // namespace corvel
