#pragma once
// One table of the current store on the tables board, as the service sends it.

#include "platform/async/clock.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct TableStatus {
  QString tableId;                               // "table_id", else "id"
  QString tableNumber;                           // the text form of any value
  QString status = QStringLiteral("AVAILABLE");  // "OCCUPIED" while in use
  std::optional<QString> sessionId;              // none for a free table
  qint64 unpaidAmount = 0;                       // đồng
  qint64 guestCount = 0;
  std::optional<QDateTime> openedAt;  // when the current session was opened
  qint64 paidAmount = 0;              // đồng

  // A wrong kind under any key fails with JsonFormatError; numbers may be decimals (cut to
  // whole), an unreadable time is none.
  static TableStatus fromJson(const nlohmann::json& json);
  // In use exactly when the status is "OCCUPIED" (case-sensitive).
  bool isOccupied() const { return status == QLatin1String("OCCUPIED"); }
  friend bool operator==(const TableStatus&, const TableStatus&) = default;
};

// Whole minutes since the session opened by the clock, never below 0; none without an opening time.
std::optional<qint64> minutesOpen(const TableStatus& table, const platform::Clock& clock);

}  // namespace corvel
