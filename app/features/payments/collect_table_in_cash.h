#pragma once
// The payments' side of a table card's Pay all: the cash dialog for the total, whose confirm
// collects each unpaid order through the cashier, skipping those it has collected already.

#include "app/features/orders/order_list.h"

#include <QCoroTask>
#include <optional>

class QWidget;

namespace corvel {

// True once recorded; none outside a provider scope or when the dialog closed without.
[[nodiscard]] QCoro::Task<std::optional<bool>> collectTableInCash(QWidget* context, OrderList unpaid, qint64 total);

}  // namespace corvel
