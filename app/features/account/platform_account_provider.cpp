/*
 * Fetches the account through the repository when the provider is first read. The provider
 * disposes itself when unused, so the loader asks for it to be kept for the session before it
 * starts the request.
 */
#include "app/features/account/platform_account_provider.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/platform_account_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<PlatformAccount> loadPlatformAccount(platform::Ref ref) {
  keepForSession(ref, platformAccountProvider);
  // The shared pointer stays in the coroutine, so the repository lives until the reply has come.
  const std::shared_ptr<PlatformAccountRepository> repository = ref.read(platformAccountRepositoryProvider);
  co_return co_await repository->fetch();
}

const platform::FutureProvider<PlatformAccount> platformAccountProvider{
    loadPlatformAccount, {.name = QStringLiteral("platformAccountProvider"), .autoDispose = true}};

}  // namespace corvel
