#pragma once
// What can be done with an order from its detail, by its state and the staff member's
// permissions: its next status, the row of cash and cancel buttons, and whether anything is left.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

struct OrderStatusAction {
  TextPair label;
  QString target;
};
// The order's next status and its button text: PENDING → PREPARING, PREPARING → READY,
// READY → COMPLETED; none for any other status.
std::optional<OrderStatusAction> nextOrderStatusAction(const QString& status);

enum class OrderActionKind { collectCash, cancel };
// The row buttons the permissions and the order allow, in their order.
QList<OrderActionKind> orderActionButtons(const Order& order, bool canPayments);

// Whether anything can still be done: never for a CANCELLED order; else with "orders" on an order
// not COMPLETED, or with "payments" on one not PAID.
bool orderHasActions(const Order& order, bool canOrders, bool canPayments);

}  // namespace corvel
