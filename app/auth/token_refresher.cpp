#include "app/auth/token_refresher.h"

#include "app/auth/auth_providers.h"
#include "app/auth/refresh_exchange.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "platform/async/guard.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

TokenRefresher::TokenRefresher(platform::ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container) {}

QCoro::Task<RefreshResult> TokenRefresher::refreshOnce() {
  return pending_.run([this] { return refreshAndApply(); });
}

QCoro::Task<RefreshResult> TokenRefresher::refreshAndApply() {
  const auto self = platform::guardOf(this);
  lastRejectionCode_.reset();
  const RefreshClientSetup setup = container_.read(refreshClientSetupProvider);
  RefreshExchange exchange{setup.network, setup.options, container_.read(tokenStoreProvider),
                           container_.read(sessionSchedulerProvider)};
  // Made before the co_await: no capturing lambda inside a co_await expression.
  std::function<void(std::optional<QString>)> onRejected = [weak = QPointer<TokenRefresher>(this)](
                                                               std::optional<QString> code) {
    if (weak) weak->lastRejectionCode_ = std::move(code);
  };
  const RefreshResult result = co_await refreshTokens(std::move(exchange), std::move(onRejected));
  if (!self) co_return result;
  if (result == RefreshResult::success) co_await applyTokenClaims();
  co_return result;
}

QCoro::Task<> TokenRefresher::applyTokenClaims() {
  const auto self = platform::guardOf(this);
  if (!container_.read(currentStaffProvider).signedIn()) co_return;
  const std::shared_ptr<TokenStore> tokens = container_.read(tokenStoreProvider);
  const TokenFlags flags = co_await tokens->readTokenFlags();
  if (!self) co_return;
  if (flags.mustChangePassword) container_.notifier(mustChangePasswordProvider).set(true);
  if (flags.termsRequired && !container_.read(sessionControllerProvider)->signingOut() &&
      !container_.read(termsRequiredProvider)) {
    container_.notifier(termsRequiredProvider).set(true);
    container_.read(sessionServicesProvider)->stopStoreSocket();
  }
}

std::shared_ptr<TokenRefresher> buildTokenRefresher(platform::Ref ref) {
  return std::make_shared<TokenRefresher>(ref.container());
}

}  // namespace corvel
