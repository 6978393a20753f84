/*
 * Exposes the repository's fetch as a provider, so that screens can watch the request and refresh
 * it.
 */
#include "app/features/account/deletion_request_provider.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/deletion_request_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<std::optional<AccountDeletionRequest>> loadDeletionRequest(platform::Ref ref) {
  // The provider is declared autoDispose, so this call is what keeps its value for the session.
  keepForSession(ref, deletionRequestProvider);
  // The local shared pointer keeps the repository alive while the fetch is suspended.
  const std::shared_ptr<DeletionRequestRepository> repository = ref.read(deletionRequestRepositoryProvider);
  co_return co_await repository->fetch();
}

const platform::FutureProvider<std::optional<AccountDeletionRequest>> deletionRequestProvider{
    loadDeletionRequest, {.name = QStringLiteral("deletionRequestProvider"), .autoDispose = true}};

}  // namespace corvel
