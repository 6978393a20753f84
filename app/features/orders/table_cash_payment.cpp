/*
 * Keeps one payment function for the whole program and forwards calls to it, or answers nullopt
 * without opening anything.
 */
#include "app/features/orders/table_cash_payment.h"

namespace corvel {
namespace {

TableCashPayment& boundPayment() {
  // Built on first use and empty until bindTableCashPayment() fills it.
  static TableCashPayment pay;
  return pay;
}

QCoro::Task<std::optional<bool>> nothingBound() { co_return std::nullopt; }

}  // namespace

void bindTableCashPayment(TableCashPayment pay) { boundPayment() = std::move(pay); }

QCoro::Task<std::optional<bool>> payTableOrdersInCash(QWidget* context, OrderList unpaid, qint64 total) {
  const TableCashPayment& pay = boundPayment();
  if (!pay) return nothingBound();
  return pay(context, std::move(unpaid), total);
}

}  // namespace corvel
