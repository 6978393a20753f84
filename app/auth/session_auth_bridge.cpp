#include "app/auth/session_auth_bridge.h"

#include "app/auth/auth_providers.h"
#include "app/auth/refresh_result.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

qint64 SessionAuthBridge::generation() const { return container_.read(currentStaffProvider).generation; }

bool SessionAuthBridge::hasSignedInStaff() const { return container_.read(currentStaffProvider).signedIn(); }

bool SessionAuthBridge::signedInStaffHasStore() const { return container_.read(currentStaffProvider).hasStore(); }

bool SessionAuthBridge::isUnauthenticated() const {
  return container_.read(authStatusProvider) == AuthStatus::unauthenticated;
}

bool SessionAuthBridge::signingOut() const { return container_.read(sessionControllerProvider)->signingOut(); }

QCoro::Task<std::optional<QString>> SessionAuthBridge::readAccessToken() {
  const std::shared_ptr<TokenStore> tokens = container_.read(tokenStoreProvider);
  co_return co_await tokens->readAccessToken();
}

QCoro::Task<RefreshOutcome> SessionAuthBridge::refreshOnce() {
  const std::shared_ptr<TokenRefresher> refresher = container_.read(tokenRefresherProvider);
  const RefreshResult result = co_await refresher->refreshOnce();
  RefreshOutcome outcome;
  switch (result) {
    case RefreshResult::success:
      outcome.result = RefreshOutcome::Result::success;
      break;
    case RefreshResult::invalidToken:
      outcome.result = RefreshOutcome::Result::invalidToken;
      outcome.rejectionCode = refresher->lastRejectionCode();
      break;
    case RefreshResult::transient:
      outcome.result = RefreshOutcome::Result::transient;
      break;
  }
  co_return outcome;
}

QCoro::Task<> SessionAuthBridge::forceSignOut(std::optional<QString> reason) {
  const std::shared_ptr<SessionController> controller = container_.read(sessionControllerProvider);
  co_await controller->forceSignOut(std::move(reason));
}

QCoro::Task<> SessionAuthBridge::refreshProfile() {
  const std::shared_ptr<SessionController> controller = container_.read(sessionControllerProvider);
  co_await controller->refreshProfile();
}

void SessionAuthBridge::setMustChangePassword() { container_.notifier(mustChangePasswordProvider).set(true); }

bool SessionAuthBridge::termsRequired() const { return container_.read(termsRequiredProvider); }

void SessionAuthBridge::setTermsRequired() { container_.notifier(termsRequiredProvider).set(true); }

void SessionAuthBridge::setNoStoreJoined() { container_.notifier(noStoreJoinedProvider).set(true); }

void SessionAuthBridge::stopStoreSocket() { container_.read(sessionServicesProvider)->stopStoreSocket(); }

std::shared_ptr<AuthSession> buildSessionAuthBridge(platform::Ref ref) {
  return std::make_shared<SessionAuthBridge>(ref.container());
}

}  // namespace corvel
