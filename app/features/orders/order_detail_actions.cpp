/*
 * Plain string comparisons on an order's status and payment status decide what the detail offers.
 * Nothing is stored here, so the results follow from the arguments alone.
 */
#include "app/features/orders/order_detail_actions.h"

#include "app/features/orders/order_detail_texts.h"

namespace corvel {

std::optional<OrderStatusAction> nextOrderStatusAction(const QString& status) {
  if (status == QLatin1String("PENDING"))
    return OrderStatusAction{order_detail_texts::startPreparing, QStringLiteral("PREPARING")};
  if (status == QLatin1String("PREPARING"))
    return OrderStatusAction{order_detail_texts::markReady, QStringLiteral("READY")};
  if (status == QLatin1String("READY"))
    return OrderStatusAction{order_detail_texts::complete, QStringLiteral("COMPLETED")};
  return std::nullopt;
}

// Payment governs cash and progress governs cancelling, so an unpaid PENDING order gets both
// buttons, while a PAID one that is READY gets an empty list.
QList<OrderActionKind> orderActionButtons(const Order& order, bool canPayments) {
  QList<OrderActionKind> buttons;
  if (!canPayments) return buttons;
  if (order.paymentStatus != QLatin1String("PAID") && order.status != QLatin1String("CANCELLED")) {
    buttons << OrderActionKind::collectCash;
  }
  if (order.status == QLatin1String("PENDING") || order.status == QLatin1String("PREPARING")) {
    buttons << OrderActionKind::cancel;
  }
  return buttons;
}

bool orderHasActions(const Order& order, bool canOrders, bool canPayments) {
  // An unpaid CANCELLED order would pass both tests below, so it has to be ruled out first.
  if (order.status == QLatin1String("CANCELLED")) return false;
  return (canOrders && order.status != QLatin1String("COMPLETED")) ||
         (canPayments && order.paymentStatus != QLatin1String("PAID"));
}

}  // namespace corvel
