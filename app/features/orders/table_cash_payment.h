#pragma once
// Taking a table's unpaid orders in cash, as the table orders card asks for it: the cash dialog
// for the total, whose confirm collects each order once (a retry from the same dialog goes on
// from the one that failed). The payments room binds it from its init; unbound, nothing opens.

#include "app/features/orders/order_list.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

// True once the dialog recorded the payment; false or none when it closed without.
using TableCashPayment =
    std::function<QCoro::Task<std::optional<bool>>(QWidget* context, OrderList unpaid, qint64 total)>;

// Called once at start-up.
void bindTableCashPayment(TableCashPayment pay);

// Through the bound payment; none at once while nothing is bound.
[[nodiscard]] QCoro::Task<std::optional<bool>> payTableOrdersInCash(QWidget* context, OrderList unpaid, qint64 total);

}  // namespace corvel
