#pragma once
// What a table's card works out from its orders: the unpaid ones, the totals, the step that moves
// the whole table on and the status of the block. Every status comparison here is exact.

#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// Each order once: of orders that share an id, the first. The card's sums and runs count each
// order once even when the list holds one twice.
OrderList ordersOnceEachOfCard(const OrderList& orders);
// Status neither "CANCELLED" nor "COMPLETED".
bool isActiveOrder(const Order& order);
// Not cancelled and not paid (completed but unpaid orders included).
OrderList unpaidOrdersOfCard(const OrderList& orders);
// Neither cancelled nor completed, and not paid.
OrderList openUnpaidOrdersOfCard(const OrderList& orders);
// The total of unpaidOrdersOfCard.
qint64 unpaidTotalOfCard(const OrderList& orders);
// At least one order that is not cancelled, and every such order paid.
bool allOrdersPaid(const OrderList& orders);
// The total of the orders that are not cancelled.
qint64 blockTotalOfCard(const OrderList& orders);
// Over the active orders: "PREPARING" when one is pending, else "READY" when one is preparing,
// else "COMPLETED" when one is ready, else none.
std::optional<QString> nextWholeTableStatus(const OrderList& orders);
// The orders that the step moves: pending ones for "PREPARING", preparing ones for "READY",
// ready ones for "COMPLETED", in block order.
OrderList ordersForWholeTableStep(const OrderList& orders, const QString& step);
// Over the orders that are not cancelled: "CANCELLED" without any, else "PENDING" when one is
// pending, else "PREPARING" when one is preparing, else "READY" when all are ready or completed,
// else "PENDING".
QString blockStatusOfCard(const OrderList& orders);

}  // namespace corvel
