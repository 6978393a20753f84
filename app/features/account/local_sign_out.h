#pragma once
// How this device lets go of an account the server has deleted: forget the account (the biometric
// key and the remembered account, with no sign-out of its own), then sign out. The program's form
// runs the session controller's steps; tests put a failing one in.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <memory>

namespace corvel {

class SessionController;

class LocalSignOut {
 public:
  virtual ~LocalSignOut() = default;
  [[nodiscard]] virtual QCoro::Task<> forgetAccount() = 0;
  [[nodiscard]] virtual QCoro::Task<> logout() = 0;
};

class SessionLocalSignOut final : public LocalSignOut {
 public:
  explicit SessionLocalSignOut(std::shared_ptr<SessionController> session) : session_(std::move(session)) {}
  [[nodiscard]] QCoro::Task<> forgetAccount() override;
  [[nodiscard]] QCoro::Task<> logout() override;

 private:
  std::shared_ptr<SessionController> session_;
};

std::shared_ptr<LocalSignOut> buildLocalSignOut(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<LocalSignOut>> localSignOutProvider;

}  // namespace corvel
