/*
 * Answers the network layer's questions about the session and passes its orders on, without
 * keeping any state of its own. Questions and flags go straight to the shared session state, token
 * reads to the store and refreshes to the refresher, while ending or reloading the session goes to
 * the controller, fetched at the time of the call. The asynchronous calls hold their target in a
 * local shared_ptr until it has finished.
 */
#include "app/auth/session_auth_bridge.h"

#include "app/auth/auth_providers.h"
#include "app/auth/refresh_result.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "app/auth/token_store.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

qint64 SessionAuthBridge::generation() const { return parts_.state->generation(); }

bool SessionAuthBridge::hasSignedInStaff() const { return parts_.state->currentStaff().signedIn(); }

bool SessionAuthBridge::signedInStaffHasStore() const { return parts_.state->currentStaff().hasStore(); }

bool SessionAuthBridge::isUnauthenticated() const { return parts_.state->authStatus() == AuthStatus::unauthenticated; }

bool SessionAuthBridge::signingOut() const { return parts_.state->signingOut(); }

QCoro::Task<std::optional<QString>> SessionAuthBridge::readAccessToken() {
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  co_return co_await tokens->readAccessToken();
}

// Only the stored value is passed on; a failure of the store reaches the caller.
QCoro::Task<std::optional<QString>> SessionAuthBridge::readRefreshToken() {
  const std::shared_ptr<TokenStore> tokens = parts_.tokens;
  const StoredRefreshToken stored = co_await tokens->readRefreshToken();
  co_return stored.value;
}

// Translates the refresher's result into the type of the network layer. The rejection code is
// filled in for invalidToken alone, and it is read right after the await, with no suspension
// between, so that it belongs to the refresh just awaited.
QCoro::Task<RefreshOutcome> SessionAuthBridge::refreshOnce() {
  const std::shared_ptr<TokenRefresher> refresher = parts_.refresher;
  const RefreshResult result = co_await refresher->refreshOnce();
  RefreshOutcome outcome;
  switch (result) {
    case RefreshResult::success: outcome.result = RefreshOutcome::Result::success; break;
    case RefreshResult::invalidToken:
      outcome.result = RefreshOutcome::Result::invalidToken;
      outcome.rejectionCode = refresher->lastRejectionCode();
      break;
    case RefreshResult::transient: outcome.result = RefreshOutcome::Result::transient; break;
  }
  co_return outcome;
}

// The local pointer keeps the controller alive until its sign-out has run to the end.
QCoro::Task<> SessionAuthBridge::forceSignOut(std::optional<QString> reason) {
  const std::shared_ptr<SessionController> controller = parts_.controller();
  co_await controller->forceSignOut(std::move(reason));
}

QCoro::Task<> SessionAuthBridge::refreshProfile() {
  const std::shared_ptr<SessionController> controller = parts_.controller();
  co_await controller->refreshProfile();
}

void SessionAuthBridge::setMustChangePassword() { parts_.state->raiseMustChangePassword(); }

bool SessionAuthBridge::termsRequired() const { return parts_.state->termsRequired(); }

void SessionAuthBridge::setTermsRequired() { parts_.state->raiseTermsRequired(); }

void SessionAuthBridge::setNoStoreJoined() { parts_.state->raiseNoStoreJoined(); }

void SessionAuthBridge::stopStoreSocket() { parts_.services->stopStoreSocket(); }

// The controller is not read here but inside the lambda, at each call. The lambda holds a plain
// pointer to the container, so the container has to outlive the bridge; the Ref itself is not
// kept.
std::shared_ptr<AuthSession> buildSessionAuthBridge(platform::Ref ref) {
  platform::ProviderContainer* container = &ref.container();
  return std::make_shared<SessionAuthBridge>(SessionAuthBridgeParts{
      .state = ref.read(sessionStateProvider),
      .tokens = ref.read(tokenStoreProvider),
      .refresher = ref.read(tokenRefresherProvider),
      .services = ref.read(sessionServicesProvider),
      .controller = [container] { return container->read(sessionControllerProvider); },
  });
}

}  // namespace corvel
