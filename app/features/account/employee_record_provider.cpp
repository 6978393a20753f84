/*
 * Loads the signed-in staff member's record through the repository and exposes it as an
 * auto-disposed future provider. Without a staff id the load ends before the repository is
 * touched.
 */
#include "app/features/account/employee_record_provider.h"

#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/employee_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref ref) {
  keepForSession(ref, employeeRecordProvider);
  // The id is watched while the repository is only read, so the load is tied to who is signed in.
  if (!ref.watch(currentStaffIdProvider)) co_return std::nullopt;
  const std::shared_ptr<EmployeeRepository> repository = ref.read(employeeRepositoryProvider);
  co_return co_await repository->fetch();
}

const platform::FutureProvider<std::optional<EmployeeRecord>> employeeRecordProvider{
    loadEmployeeRecord, {.name = QStringLiteral("employeeRecordProvider"), .autoDispose = true}};

}  // namespace corvel
