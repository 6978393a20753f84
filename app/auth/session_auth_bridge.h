#pragma once
// The session as ApiClient's interceptors see it (core's AuthSession): the session state, the
// token store and the one token refresh, and the session controller for the two steps that end or
// reload the session (forceSignOut, refreshProfile).
//
// The controller is reached when one of those steps runs, not when the bridge is made: the
// controller is built on AuthApi, AuthApi on ApiClient, and ApiClient on this bridge. That is the
// one loop of the session (interceptor -> bridge -> controller -> AuthApi -> interceptor), and this
// is where it closes.

#include "app/core/net/auth_session.h"

#include <functional>
#include <memory>

namespace corvel {
namespace platform {
class Ref;
}  // namespace platform

class SessionController;
class SessionServices;
class SessionState;
class TokenRefresher;
class TokenStore;

// What the bridge works with.
struct SessionAuthBridgeParts {
  std::shared_ptr<SessionState> state;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<TokenRefresher> refresher;
  std::shared_ptr<SessionServices> services;
  // Gives the session controller (see above).
  std::function<std::shared_ptr<SessionController>()> controller;
};

class SessionAuthBridge final : public AuthSession {
 public:
  explicit SessionAuthBridge(SessionAuthBridgeParts parts) : parts_(std::move(parts)) {}

  qint64 generation() const override;
  bool hasSignedInStaff() const override;
  bool signedInStaffHasStore() const override;
  bool isUnauthenticated() const override;
  bool signingOut() const override;

  [[nodiscard]] QCoro::Task<std::optional<QString>> readAccessToken() override;
  [[nodiscard]] QCoro::Task<std::optional<QString>> readRefreshToken() override;
  [[nodiscard]] QCoro::Task<RefreshOutcome> refreshOnce() override;
  [[nodiscard]] QCoro::Task<> forceSignOut(std::optional<QString> reason) override;
  [[nodiscard]] QCoro::Task<> refreshProfile() override;

  void setMustChangePassword() override;
  bool termsRequired() const override;
  void setTermsRequired() override;
  void setNoStoreJoined() override;
  void stopStoreSocket() override;

 private:
  SessionAuthBridgeParts parts_;
};

// The value of core's authSessionProvider in a container of the session (sessionOverrides).
std::shared_ptr<AuthSession> buildSessionAuthBridge(platform::Ref ref);

}  // namespace corvel
