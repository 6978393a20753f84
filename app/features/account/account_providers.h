#pragma once
// The account room's providers of its repositories: the deletion request, the employee record
// and the platform account.

#include "app/features/account/deletion_request_repository.h"
#include "app/features/account/employee_repository.h"
#include "app/features/account/platform_account_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<DeletionRequestRepository> buildDeletionRequestRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<DeletionRequestRepository>> deletionRequestRepositoryProvider;

std::shared_ptr<EmployeeRepository> buildEmployeeRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<EmployeeRepository>> employeeRepositoryProvider;

std::shared_ptr<PlatformAccountRepository> buildPlatformAccountRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<PlatformAccountRepository>> platformAccountRepositoryProvider;

}  // namespace corvel
