/*
 * Hooks the account room into the shell and the session machinery: it installs the position lookup
 * and registers three providers with the shared binding functions.
 */
#include "app/features/account/account_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/account/deletion_request_provider.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/platform_account_provider.h"
#include "app/shell/shell_sources.h"

namespace corvel {
namespace {

QString positionOf(platform::Consumer& consumer) {
  const platform::AsyncValue<std::optional<EmployeeRecord>> record = consumer.watch(employeeRecordProvider);
  // The state is tested before the value is read, and then whether a record exists; loading,
  // failure and a missing record all give an empty position.
  return record.isData() && record.value() ? record.value()->positionName : QString();
}

}  // namespace

void initAccount() {
  shellSources().positionName = positionOf;
  bindSessionReset(employeeRecordProvider);
  bindSessionReset(platformAccountProvider);
  // Of the three providers, only the employee record is also bound to the settle step before a
  // switch.
  bindPreSwitchSettle(employeeRecordProvider);
  bindDataGroupProvider(employeeRecordProvider);
  bindDataGroupProvider(platformAccountProvider);
  bindSessionReset(deletionRequestProvider);
  bindDataGroupProvider(deletionRequestProvider);
}

}  // namespace corvel
