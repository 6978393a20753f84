/*
 * Turns a picked reason and a raw note into a request body; each check trims the note itself, so
 * spaces alone count as no note.
 */
#include "app/features/orders/cancel_order_choice.h"

#include "app/ui/too_long_error.h"

#include <array>

namespace corvel {

QString cancelReasonWireCode(OrderCancelReasonCode code) {
  // Indexed by the enumerator's value, so the order must match the enum; at() throws for a value
  // past the end.
  static constexpr std::array<const char*, 5> codes{"OUT_OF_STOCK", "CUSTOMER_REQUEST", "WRONG_ORDER", "STORE_CLOSED",
                                                    "OTHER"};
  return QString::fromLatin1(codes.at(static_cast<std::size_t>(code)));
}

qsizetype CancelOrderChoice::noteLength() const { return codePointCount(note.trimmed()); }

bool CancelOrderChoice::needsNote() const { return code == OrderCancelReasonCode::other && note.trimmed().isEmpty(); }

nlohmann::json CancelOrderChoice::toJson() const {
  nlohmann::json body{{"reason_code", cancelReasonWireCode(code).toStdString()}};
  const QString trimmed = note.trimmed();
  if (!trimmed.isEmpty()) body["reason"] = trimmed.toStdString();
  return body;
}

}  // namespace corvel
