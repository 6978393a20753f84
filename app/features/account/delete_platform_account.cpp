/*
 * Deletes the platform account on the server, then clears the local sign-in. A server failure is
 * rethrown to the caller and skips the local steps, whereas a failure in a local step is only
 * logged, since the account no longer exists by then.
 */
#include "app/features/account/delete_platform_account.h"

#include "app/core/log/debug_log.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/delete_account_errors.h"
#include "app/features/account/local_sign_out.h"
#include "app/features/account/platform_account_provider.h"
#include "app/features/account/platform_account_repository.h"
#include "platform/async/attempt.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {
namespace {

constexpr char accountDeletionTag[] = "[account] ";

// The failure must not be null, as it is rethrown to read its message.
QString whatOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("unknown failure");
  }
}

// Awaits the step; what it throws is logged and goes no further.
QCoro::Task<> runLoggingFailure(QCoro::Task<> step, const char* what) {
  const auto attempted = co_await platform::attempt(std::move(step));
  const std::exception_ptr failure = attempted.failure();
  if (failure) debugLog(accountDeletionTag, QString::fromLatin1(what) + whatOf(failure));
}

bool isNoPlatformIdentity(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const NoPlatformIdentityException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

QCoro::Task<> deletePlatformAccount(QPointer<platform::ProviderContainer> container, QString method,
                                    QString secret) {
  if (!container) co_return;
  // Both services are fetched before the wait and held by shared_ptr, so the sign-out can still
  // run if the container disappears during the request.
  const std::shared_ptr<PlatformAccountRepository> repository = container->read(platformAccountRepositoryProvider);
  const std::shared_ptr<LocalSignOut> signOut = container->read(localSignOutProvider);
  const auto attempted = co_await platform::attempt(repository->deleteAccount(std::move(method), std::move(secret)));
  const std::exception_ptr failure = attempted.failure();
  if (failure) {
    // The container is tested again because it may have gone during the wait. Refreshing reloads
    // an account the server says has no identity, and the error still reaches the caller.
    if (container && isNoPlatformIdentity(failure)) container->refresh(platformAccountProvider);
    std::rethrow_exception(failure);
  }
  // The account is gone on the server: nothing below may leave this device signed in.
  co_await runLoggingFailure(signOut->forgetAccount(), "forgetting the deleted account failed: ");
  // Runs even when forgetting the account failed, because runLoggingFailure() swallows that error.
  co_await runLoggingFailure(signOut->logout(), "signing out of the deleted account failed: ");
}

}  // namespace corvel
