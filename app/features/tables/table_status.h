#pragma once
// One table of the current store on the tables board, as the service sends it.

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

  // A wrong kind under any key fails with JsonFormatError.
  static TableStatus fromJson(const nlohmann::json& json);
  friend bool operator==(const TableStatus&, const TableStatus&) = default;
};

}  // namespace corvel
