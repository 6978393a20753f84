#pragma once
// What the staff member chose when cancelling an order: a reason and a note as typed.

#include "app/features/orders/order_cancel_reason_code.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace corvel {

inline constexpr int cancelNoteMaxLength = 300;

struct CancelOrderChoice {
  OrderCancelReasonCode code = OrderCancelReasonCode::other;
  QString note;  // as typed, not trimmed

  // The code points of the trimmed note (a character outside the basic plane counts once).
  qsizetype noteLength() const;
  // Other needs a note that is not blank.
  bool needsNote() const;
  bool isNoteTooLong() const { return noteLength() > cancelNoteMaxLength; }
  bool isValid() const { return !needsNote() && noteLength() <= cancelNoteMaxLength; }
  // {"reason_code": wire code, "reason": the trimmed note, only when it is not empty}.
  nlohmann::json toJson() const;

  friend bool operator==(const CancelOrderChoice&, const CancelOrderChoice&) = default;
};

}  // namespace corvel
