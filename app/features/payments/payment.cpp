/*
 * Builds a Payment from one JSON object, field by field through a JsonReader.
 */
#include "app/features/payments/payment.h"

#include "app/core/json/json_reader.h"

namespace corvel {

Payment Payment::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Payment"));
  Payment payment;
  payment.id = in.requiredText("id");
  payment.method = in.text("method");
  payment.amount = in.money("amount");
  // The fallback equals the struct's own default, so both ways of making a Payment agree.
  payment.status = in.text("status", QStringLiteral("PENDING"));
  payment.createdAt = in.requiredDateTime("created_at");
  (void)in.optionalText("order_id");
  (void)in.optionalText("transaction_id");
  return payment;
}

}  // namespace corvel
