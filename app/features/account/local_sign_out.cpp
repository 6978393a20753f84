/*
 * Passes both sign-out steps on to the session controller that the provider reads when it builds
 * the object.
 */
#include "app/features/account/local_sign_out.h"

#include "app/auth/session_controller.h"

namespace corvel {

QCoro::Task<> SessionLocalSignOut::forgetAccount() {
  // The local copy keeps the controller alive across the await, even if this object is destroyed
  // meanwhile.
  const std::shared_ptr<SessionController> session = session_;
  co_await session->forgetAccount(false);
}

QCoro::Task<> SessionLocalSignOut::logout() {
  const std::shared_ptr<SessionController> session = session_;
  co_await session->logout();
}

std::shared_ptr<LocalSignOut> buildLocalSignOut(platform::Ref ref) {
  return std::make_shared<SessionLocalSignOut>(ref.read(sessionControllerProvider));
}

const platform::Provider<std::shared_ptr<LocalSignOut>> localSignOutProvider{
    buildLocalSignOut, {.name = QStringLiteral("localSignOutProvider")}};

}  // namespace corvel
