/*
 * Filters and sums the orders of one table's card. The card-level functions mostly pass through
 * ordersWhere, which gathers the orders that satisfy a test into a new list in their original
 * order; the totals, the paid check and the block status then work on that reduced list. Nothing
 * is kept between calls. Moving a whole table on takes two functions: nextWholeTableStatus names
 * the step and ordersForWholeTableStep picks the orders it applies to, so their status pairs must
 * stay in agreement.
 */
#include "app/features/orders/table_orders_totals.h"
#include "app/core/math/saturating.h"

#include <QSet>
#include <algorithm>

namespace corvel {
namespace {

const QString cancelled = QStringLiteral("CANCELLED");
const QString completed = QStringLiteral("COMPLETED");
const QString pending = QStringLiteral("PENDING");
const QString preparing = QStringLiteral("PREPARING");
const QString ready = QStringLiteral("READY");
const QString paid = QStringLiteral("PAID");

// keep is called once per order, from first to last. ordersOnceEachOfCard relies on this, because
// its test remembers the ids it has already met.
template <typename Keep>
OrderList ordersWhere(const OrderList& orders, Keep keep) {
  OrderList kept;
  for (qsizetype i = 0; i < orders.size(); ++i) {
    if (keep(orders.at(i))) kept.appendFrom(orders, i);
  }
  return kept;
}

qint64 totalOf(const OrderList& orders) {
  return saturatingSum(orders, [](const Order& order) { return order.totalAmount; });
}

bool anyWithStatus(const OrderList& orders, const QString& status) {
  return std::any_of(orders.begin(), orders.end(), [&status](const Order& order) { return order.status == status; });
}

OrderList notCancelled(const OrderList& orders) {
  return ordersWhere(orders, [](const Order& order) { return order.status != cancelled; });
}

}  // namespace

OrderList ordersOnceEachOfCard(const OrderList& orders) {
  QSet<QString> seen;
  seen.reserve(orders.size());
  return ordersWhere(orders, [&seen](const Order& order) {
    if (seen.contains(order.id)) return false;
    seen.insert(order.id);
    return true;
  });
}

bool isActiveOrder(const Order& order) { return order.status != cancelled && order.status != completed; }

OrderList unpaidOrdersOfCard(const OrderList& orders) {
  return ordersWhere(orders,
                     [](const Order& order) { return order.status != cancelled && order.paymentStatus != paid; });
}

OrderList openUnpaidOrdersOfCard(const OrderList& orders) {
  return ordersWhere(orders, [](const Order& order) { return isActiveOrder(order) && order.paymentStatus != paid; });
}

qint64 unpaidTotalOfCard(const OrderList& orders) { return totalOf(unpaidOrdersOfCard(orders)); }

bool allOrdersPaid(const OrderList& orders) {
  const OrderList counted = notCancelled(orders);
  // all_of is true for an empty range, so without the first test a card holding only cancelled
  // orders would count as paid.
  return !counted.isEmpty() &&
         std::all_of(counted.begin(), counted.end(), [](const Order& order) { return order.paymentStatus == paid; });
}

qint64 blockTotalOfCard(const OrderList& orders) { return totalOf(notCancelled(orders)); }

std::optional<QString> nextWholeTableStatus(const OrderList& orders) {
  const OrderList active = ordersWhere(orders, isActiveOrder);
  // The least advanced status decides. With one PENDING and one READY order the answer is
  // PREPARING, so the ready order waits until the pending one has caught up.
  if (anyWithStatus(active, pending)) return preparing;
  if (anyWithStatus(active, preparing)) return ready;
  if (anyWithStatus(active, ready)) return completed;
  return std::nullopt;
}

OrderList ordersForWholeTableStep(const OrderList& orders, const QString& step) {
  // Holds the status an order must have now for the step to apply. A word that is not one of the
  // three steps, such as PENDING, selects no orders.
  QString from;
  if (step == preparing)
    from = pending;
  else if (step == ready)
    from = preparing;
  else if (step == completed)
    from = ready;
  else
    return {};
  return ordersWhere(orders, [&from](const Order& order) { return order.status == from; });
}

QString blockStatusOfCard(const OrderList& orders) {
  const OrderList counted = notCancelled(orders);
  if (counted.isEmpty()) return cancelled;
  if (anyWithStatus(counted, pending)) return pending;
  if (anyWithStatus(counted, preparing)) return preparing;
  // No order is pending or preparing by this point, so this is false only when a status lies
  // outside the known words. A card whose orders are all completed still gives READY.
  const bool allDone = std::all_of(counted.begin(), counted.end(), [](const Order& order) {
    return order.status == ready || order.status == completed;
  });
  return allDone ? ready : pending;
}

}  // namespace corvel
