#pragma once
// The money of a session checkout, worked out from the session's orders and its time charge.

#include "app/features/tables/session_orders.h"
#include "app/features/tables/time_charge.h"

#include <QList>
#include <optional>

namespace corvel {

struct CheckoutAmounts {
  QList<SessionOrder> shownOrders;  // every order that is not cancelled, in order
  qint64 subtotal = 0;
  qint64 unpaid = 0;
  qint64 chargeAmount = 0;  // an hourly charge, paid or not
  bool chargeDue = false;   // an hourly charge not paid yet
  qint64 chargePaid = 0;
  qint64 due = 0;  // what the customer still pays
  qint64 alreadyCollected = 0;
};

CheckoutAmounts checkoutAmounts(const std::optional<SessionOrdersSummary>& summary,
                                const std::optional<TimeCharge>& charge);

// The orders still in the kitchen: "PENDING" or "PREPARING".
qsizetype ordersStillCooking(const SessionOrdersSummary& summary);
// The orders to collect in cash: not cancelled and not "PAID", in order.
QList<SessionOrder> unpaidSessionOrders(const SessionOrdersSummary& summary);

}  // namespace corvel
