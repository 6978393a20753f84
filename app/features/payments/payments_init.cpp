#include "app/features/payments/payments_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/payments/payments_providers.h"

namespace corvel {

void initPayments() {
  bindSessionReset(orderPaymentsProvider);
  bindDataGroupProvider(orderPaymentsProvider);
}

}  // namespace corvel
