/*
 * Renews the session's tokens and brings the session state in line with the flags of the new
 * access token. refreshOnce runs refreshAndApply through pending_; that coroutine awaits
 * refreshTokens and, on success, applyTokenClaims, which reads the flags from the token store.
 * Both coroutines take a guard before they suspend and test it afterwards, because the refresher
 * may be destroyed while they wait.
 */
#include "app/auth/token_refresher.h"

#include "app/auth/refresh_exchange.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "platform/async/guard.h"

namespace corvel {

TokenRefresher::TokenRefresher(TokenRefresherParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

QCoro::Task<RefreshResult> TokenRefresher::refreshOnce() {
  return pending_.run([this] { return refreshAndApply(); });
}

QCoro::Task<RefreshResult> TokenRefresher::refreshAndApply() {
  const auto self = platform::guardOf(this);
  lastRejectionCode_.reset();
  RefreshExchange exchange{parts_.client.network, parts_.client.options, parts_.tokens, parts_.scheduler};
  // Made before the co_await: no capturing lambda inside a co_await expression.
  std::function<void(std::optional<QString>)> onRejected =
      [weak = QPointer<TokenRefresher>(this)](std::optional<QString> code) {
        if (weak) weak->lastRejectionCode_ = std::move(code);
      };
  const RefreshResult result = co_await refreshTokens(std::move(exchange), std::move(onRejected));
  // The caller still gets the real outcome when the refresher died during the exchange, but no
  // member may be touched then.
  if (!self) co_return result;
  // Awaited inside the shared run, so success is reported after the flags have been dealt with.
  if (result == RefreshResult::success) co_await applyTokenClaims();
  co_return result;
}

QCoro::Task<> TokenRefresher::applyTokenClaims() {
  const auto self = platform::guardOf(this);
  SessionState& state = *parts_.state;
  if (!state.currentStaff().signedIn()) co_return;
  // This copy keeps the store alive across the co_await even if parts_ is destroyed with the
  // refresher.
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const TokenFlags flags = co_await tokens->readTokenFlags();
  if (!self) co_return;
  if (flags.mustChangePassword) state.raiseMustChangePassword();
  if (flags.termsRequired && !state.signingOut() && !state.termsRequired()) {
    state.raiseTermsRequired();
    parts_.services->stopStoreSocket();
  }
}

std::shared_ptr<TokenRefresher> buildTokenRefresher(platform::Ref ref) {
  return std::make_shared<TokenRefresher>(TokenRefresherParts{
      .state = ref.read(sessionStateProvider),
      .tokens = ref.read(tokenStoreProvider),
      .services = ref.read(sessionServicesProvider),
      .client = ref.read(refreshClientSetupProvider),
      .scheduler = ref.read(sessionSchedulerProvider),
  });
}

const platform::Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider{
    buildTokenRefresher, {.name = QStringLiteral("tokenRefresherProvider")}};

}  // namespace corvel
