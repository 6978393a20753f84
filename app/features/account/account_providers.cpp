/*
 * Defines one provider per repository, each with a build function that creates the HTTP
 * implementation on the shared API client. Callers see only the interface type, so an
 * implementation can be exchanged here without touching them.
 */
#include "app/features/account/account_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/account/deletion_request_repository.h"
#include "app/features/account/employee_repository.h"
#include "app/features/account/platform_account_repository.h"

namespace corvel {

std::shared_ptr<DeletionRequestRepository> buildDeletionRequestRepository(platform::Ref ref) {
  // The client is obtained through watch, which makes the repository depend on the client's
  // provider instead of on a client fetched once.
  return std::make_shared<HttpDeletionRequestRepository>(*ref.watch(apiClientProvider));
}

// A const object at namespace scope is normally private to its source file; the extern declaration
// in the included header is what lets other files link to this one.
const platform::Provider<std::shared_ptr<DeletionRequestRepository>> deletionRequestRepositoryProvider{
    buildDeletionRequestRepository, {.name = QStringLiteral("deletionRequestRepositoryProvider")}};

std::shared_ptr<EmployeeRepository> buildEmployeeRepository(platform::Ref ref) {
  return std::make_shared<HttpEmployeeRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<EmployeeRepository>> employeeRepositoryProvider{
    buildEmployeeRepository, {.name = QStringLiteral("employeeRepositoryProvider")}};

std::shared_ptr<PlatformAccountRepository> buildPlatformAccountRepository(platform::Ref ref) {
  return std::make_shared<HttpPlatformAccountRepository>(*ref.watch(apiClientProvider));
}

// The name is a plain string that the compiler does not tie to the variable, so a rename must
// change both.
const platform::Provider<std::shared_ptr<PlatformAccountRepository>> platformAccountRepositoryProvider{
    buildPlatformAccountRepository, {.name = QStringLiteral("platformAccountRepositoryProvider")}};

}  // namespace corvel
