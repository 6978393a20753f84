/*
 * Settles a table's unpaid orders one by one behind a single cash dialog. The run record is shared
 * between confirm calls, so it outlives each of them.
 */
#include "app/features/payments/collect_table_in_cash.h"

#include "app/features/payments/cash_payment_dialog.h"
#include "app/features/payments/cashier_service.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QSet>
#include <memory>

namespace corvel {
namespace {

// The orders a dialog works through and those it has done, so that its retry goes on from the
// failed one.
struct TableCashRun {
  OrderList orders;
  QSet<QString> done;
  std::shared_ptr<CashierService> cashier;
};

// Taken by value, so the coroutine holds its own share of the run while suspended.
QCoro::Task<> collectTableRun(std::shared_ptr<TableCashRun> run) {
  for (const Order& order : run->orders) {
    if (run->done.contains(order.id)) continue;
    // A throw here skips the insert and ends the loop. If B fails among A, B and C, only A is in
    // `done` and the next confirm starts at B.
    co_await run->cashier->collectOrder(order.id, order.totalAmount);
    run->done.insert(order.id);
  }
}

QCoro::Task<std::optional<bool>> noDialog() { co_return std::nullopt; }

}  // namespace

QCoro::Task<std::optional<bool>> collectTableInCash(QWidget* context, OrderList unpaid, qint64 total) {
  platform::ProviderContainer* container = context ? platform::providerContainerOf(context) : nullptr;
  if (!container) return noDialog();
  auto run =
      std::make_shared<TableCashRun>(TableCashRun{std::move(unpaid), {}, container->read(cashierServiceProvider)});
  CashConfirm confirm = [run] { return collectTableRun(run); };
  return showCashPaymentDialog(context, total, std::move(confirm));
}

}  // namespace corvel
