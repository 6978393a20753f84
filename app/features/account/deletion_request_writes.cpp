/*
 * Both writes take one path: read the repository from the container, await its call with any
 * exception caught, refresh deletionRequestProvider, then rethrow. Without the catch, an exception
 * would leave at the co_await and skip the refresh.
 */
#include "app/features/account/deletion_request_writes.h"

#include "app/features/account/account_providers.h"
#include "app/features/account/deletion_request_provider.h"
#include "app/features/account/deletion_request_repository.h"
#include "platform/async/attempt.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {
namespace {

// Tests the QPointer again, since the container can be destroyed while the write waits.
void reloadDeletionRequest(const QPointer<platform::ProviderContainer>& container) {
  if (container) container->refresh(deletionRequestProvider);
}

}  // namespace

QCoro::Task<> postDeletionRequest(QPointer<platform::ProviderContainer> container, QString reason) {
  if (!container) co_return;
  // The shared_ptr lives in the coroutine frame, so the repository outlasts the wait even if the
  // container goes.
  const std::shared_ptr<DeletionRequestRepository> repository = container->read(deletionRequestRepositoryProvider);
  const auto attempted = co_await platform::attempt(repository->send(std::move(reason)));
  const std::exception_ptr failure = attempted.failure();
  reloadDeletionRequest(container);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> deleteDeletionRequest(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  const std::shared_ptr<DeletionRequestRepository> repository = container->read(deletionRequestRepositoryProvider);
  const auto attempted = co_await platform::attempt(repository->withdraw());
  const std::exception_ptr failure = attempted.failure();
  reloadDeletionRequest(container);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace corvel
