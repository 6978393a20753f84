#pragma once
// The payments room's providers: the repository and the payments of one order.

#include "app/features/payments/payments_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

extern const platform::Provider<std::shared_ptr<PaymentsRepository>> paymentsRepositoryProvider;
// The payments of one order, kept for the session; a member of the data group of orders.
extern const platform::FutureProviderFamily<QList<Payment>, QString> orderPaymentsProvider;

}  // namespace corvel
