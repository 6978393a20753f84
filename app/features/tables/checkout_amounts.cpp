/*
 * Splits a checkout into what is still due and what was already collected, and filters orders by
 * status. The totals come from the summary as given and are not added up from the orders; a
 * missing summary or charge counts as zero.
 */
#include "app/features/tables/checkout_amounts.h"

#include <algorithm>

namespace corvel {

CheckoutAmounts checkoutAmounts(const std::optional<SessionOrdersSummary>& summary,
                                const std::optional<TimeCharge>& charge) {
  CheckoutAmounts amounts;
  if (summary) {
    for (const SessionOrder& order : summary->orders) {
      if (!order.isCancelled()) amounts.shownOrders.push_back(order);
    }
    amounts.subtotal = summary->totalAmount;
    amounts.unpaid = summary->unpaidAmount;
  }
  const bool hourly = charge && charge->isHourlyCharge();
  amounts.chargeAmount = hourly ? charge->charge : 0;
  amounts.chargeDue = hourly && !charge->paid;
  amounts.chargePaid = hourly && charge->paid ? charge->charge : 0;
  amounts.due = amounts.unpaid + (amounts.chargeDue ? amounts.chargeAmount : 0);
  // With subtotal 300000, unpaid 100000 and an hourly charge of 50000 already paid, 250000 is
  // collected and 100000 due. With the charge unpaid, it is 200000 and 150000.
  amounts.alreadyCollected = amounts.subtotal + amounts.chargePaid - amounts.unpaid;
  return amounts;
}

qsizetype ordersStillCooking(const SessionOrdersSummary& summary) {
  return std::count_if(summary.orders.begin(), summary.orders.end(), [](const SessionOrder& order) {
    return order.status == QLatin1String("PENDING") || order.status == QLatin1String("PREPARING");
  });
}

QList<SessionOrder> unpaidSessionOrders(const SessionOrdersSummary& summary) {
  QList<SessionOrder> unpaid;
  for (const SessionOrder& order : summary.orders) {
    if (!order.isCancelled() && order.paymentStatus != QLatin1String("PAID")) unpaid.push_back(order);
  }
  return unpaid;
}

}  // namespace corvel
