/*
 * Binds a socket's session needs to the provider container as callbacks. Token store, refresher
 * and session controller are looked up at each call, while the scheduler is read once and shared
 * by the opener's options and the returned parts.
 */
#include "app/services/socket_session.h"

#include "app/auth/auth_providers.h"
#include "app/auth/session_controller.h"
#include "app/auth/token_refresher.h"
#include "app/auth/token_store.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// The shared_ptr is taken by value, so the controller lives in the coroutine's frame until the
// sign-out ends.
QCoro::Task<> signOutSocketSession(std::shared_ptr<SessionController> controller) {
  co_await controller->forceSignOut();
}

}  // namespace

SessionSocketParts sessionSocketParts(platform::Ref ref, std::chrono::milliseconds refreshMargin, const char* tag,
                                      std::function<bool()> shouldStop) {
  // The callbacks below hold this reference, so the container must outlive the parts and the
  // socket that uses them.
  platform::ProviderContainer& container = ref.container();
  WebSocketOptions options;
  options.scheduler = ref.read(sessionSchedulerProvider);
  // Copied into a QString so that the sign-out callback does not depend on the lifetime of tag.
  const QString logTag = QString::fromLatin1(tag);
  return SessionSocketParts{
      .readToken = [&container] { return container.read(tokenStoreProvider)->readAccessToken(); },
      .refreshToken = [&container] { return container.read(tokenRefresherProvider)->refreshOnce(); },
      .needsRefresh =
          [&container, refreshMargin] {
            return container.read(tokenStoreProvider)->isAccessTokenExpiringWithin(refreshMargin);
          },
      .onAuthLost =
          [&container, logTag] {
            platform::spawn(signOutSocketSession(container.read(sessionControllerProvider)), logTag);
          },
      .opener = [options](const QUrl& url,
                          const std::optional<QString>& token) { return openWebSocket(url, token, options); },
      .shouldStop = std::move(shouldStop),
      .scheduler = options.scheduler,
  };
}

}  // namespace corvel
