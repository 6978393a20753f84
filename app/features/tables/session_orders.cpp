/*
 * Reads the service's JSON for a table session into plain values and derives the line list and the
 * discount sums from them. SessionOrdersSummary::fromJson() is the way in: it passes each order to
 * SessionOrder::fromJson(), which passes the lines and discounts on to their own readers. The two
 * functions that derive lists work on a finished summary, change nothing in it and leave out
 * cancelled orders.
 */
#include "app/features/tables/session_orders.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/core/json/json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {

SessionOrderLine SessionOrderLine::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SessionOrderLine"));
  SessionOrderLine line;
  line.name = in.text("name");
  line.quantity = in.truncatedInteger("quantity");
  line.lineTotal = in.truncatedInteger("line_total");
  line.options = in.text("options");
  line.note = in.text("note");
  return line;
}

OrderDiscount OrderDiscount::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("OrderDiscount"));
  OrderDiscount discount;
  discount.eventName = in.text("event_name");
  discount.voucherCode = in.text("voucher_code");
  discount.amount = in.truncatedInteger("amount");
  (void)in.optionalText("event_type");
  return discount;
}

SessionOrder SessionOrder::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SessionOrder"));
  SessionOrder order;
  order.id = in.text("id");
  order.orderNumber = in.truncatedInteger("order_number");
  order.status = in.text("status");
  order.paymentStatus = in.text("payment_status");
  order.totalAmount = in.truncatedInteger("total_amount");
  order.createdAt = in.tolerantDateTime("created_at");
  order.lines = in.list("lines", &SessionOrderLine::fromJson);
  order.discounts = in.list("discounts", &OrderDiscount::fromJson);
  (void)in.optionalReal("subtotal");
  (void)in.optionalReal("discount_amount");
  return order;
}

SessionOrdersSummary SessionOrdersSummary::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SessionOrdersSummary"));
  SessionOrdersSummary summary;
  summary.orders = in.list("orders", &SessionOrder::fromJson);
  summary.totalAmount = in.truncatedInteger("total_amount");
  summary.unpaidAmount = in.truncatedInteger("unpaid_amount");
  return summary;
}

QList<SessionOrderLine> activeSessionLines(const SessionOrdersSummary& summary) {
  QList<SessionOrderLine> lines;
  for (const SessionOrder& order : summary.orders) {
    if (!order.isCancelled()) lines.append(order.lines);
  }
  return lines;
}

// Searches the list for each label instead of using a map, which keeps the labels in the order
// they first appear. Discounts of 10000 for "A", 5000 for "B" and 2000 for "A" give "A" 12000,
// then "B" 5000.
QList<QPair<QString, qint64>> sessionDiscountTotals(const SessionOrdersSummary& summary) {
  QList<QPair<QString, qint64>> totals;
  for (const SessionOrder& order : summary.orders) {
    if (order.isCancelled()) continue;
    for (const OrderDiscount& discount : order.discounts) {
      // Skipped before the label is looked up, so a label that has no positive amount does not
      // appear at all.
      if (discount.amount <= 0) continue;
      const QString eventName = discount.eventName.trimmed();
      // With both texts blank the label is empty, and all such discounts add up under that one
      // empty label.
      const QString label = eventName.isEmpty() ? discount.voucherCode.trimmed() : eventName;
      // The comparison is exact, so labels that differ in upper and lower case stay apart, while
      // an event name equal to another discount's voucher code shares its sum.
      const auto found =
          std::find_if(totals.begin(), totals.end(), [&label](const auto& pair) { return pair.first == label; });
      if (found == totals.end()) {
        totals.push_back({label, discount.amount});
      } else {
        found->second += discount.amount;
      }
    }
  }
  return totals;
}

// Uses two readers: the lenient one accepts any value and reads the time, the strict one reads the
// guest count.
OpenSessionConflict OpenSessionConflict::fromJson(const nlohmann::json& json) {
  OpenSessionConflict conflict;
  const LenientJsonReader fields(json);
  // Returns the defaults, 0 guests and no time, before the strict reader sees a value that is not
  // an object.
  if (!fields.isObject()) return conflict;
  const JsonReader in(json, QStringLiteral("OpenSessionConflict"));
  conflict.guestCount = in.truncatedInteger("guest_count");
  conflict.openedAt = fields.dateTime("opened_at");
  return conflict;
}

}  // namespace corvel
