/*
 * Registers the one provider, payslipsProvider, with both the session resets and the data groups
 * in a single call.
 */
#include "app/features/payroll/payroll_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/payroll/payroll_providers.h"

namespace corvel {

void initPayroll() {
  bindSessionReset(payslipsProvider);
  bindDataGroupProvider(payslipsProvider);
}

}  // namespace corvel
