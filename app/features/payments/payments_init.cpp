/*
 * Hooks payments into registries of the orders, session and data-group code by handing them a
 * function and a provider family; nothing is loaded or collected here.
 */
#include "app/features/payments/payments_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/orders/table_cash_payment.h"
#include "app/features/payments/collect_table_in_cash.h"
#include "app/features/payments/payments_providers.h"
#include "app/features/payments/payments_repository.h"

namespace corvel {

void initPayments() {
  bindTableCashPayment(collectTableInCash);
  bindSessionReset(orderPaymentsProvider);
  bindDataGroupProvider(orderPaymentsProvider);
}

}  // namespace corvel
