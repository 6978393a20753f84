#pragma once
// The session as ApiClient's interceptors see it (core's AuthSession), over the session's
// providers in one container.

#include "app/core/net/auth_session.h"

#include <memory>

namespace corvel {
namespace platform {
class ProviderContainer;
class Ref;
}  // namespace platform

class SessionAuthBridge final : public AuthSession {
 public:
  // The container must outlive the bridge (the bridge is one of its providers' values).
  explicit SessionAuthBridge(platform::ProviderContainer& container) : container_(container) {}

  qint64 generation() const override;
  bool hasSignedInStaff() const override;
  bool signedInStaffHasStore() const override;
  bool isUnauthenticated() const override;
  bool signingOut() const override;

  QCoro::Task<std::optional<QString>> readAccessToken() override;
  QCoro::Task<RefreshOutcome> refreshOnce() override;
  QCoro::Task<> forceSignOut(std::optional<QString> reason) override;
  QCoro::Task<> refreshProfile() override;

  void setMustChangePassword() override;
  bool termsRequired() const override;
  void setTermsRequired() override;
  void setNoStoreJoined() override;
  void stopStoreSocket() override;

 private:
  platform::ProviderContainer& container_;
};

std::shared_ptr<AuthSession> buildSessionAuthBridge(platform::Ref ref);

}  // namespace corvel
