// The session controller's registration and the sign-ins of an OAuth sign-up.

#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"

namespace corvel {

QCoro::Task<> SessionController::registerWorker(QString fullName, QString email, QString password, QString phone,
                                                bool acceptedTerms, bool acceptedPrivacy) {
  // The guard is taken before the request, since the controller may be destroyed while the reply
  // is awaited. ensure() stands between the reply and establishSession, which works on the
  // controller's members again.
  const auto self = platform::guardOf(this);
  LoginResult result = co_await parts_.api->postRegisterWorker(
      std::move(fullName), std::move(email), std::move(password), std::move(phone), acceptedTerms, acceptedPrivacy);
  self.ensure();
  co_await establishSession(std::move(result));
}

QCoro::Task<> SessionController::signInWithApple(QString idToken) {
  const auto self = platform::guardOf(this);
  LoginResult result = co_await parts_.api->postAppleLogin(std::move(idToken));
  self.ensure();
  co_await establishSession(std::move(result));
}

QCoro::Task<> SessionController::signInWithOAuth(OAuthProvider provider, QString idToken) {
  // Every provider other than apple takes the Google path. Both branches give the same task type,
  // so one co_await serves either, and a failure of the chosen sign-in reaches the caller.
  QCoro::Task<> signingIn =
      provider == OAuthProvider::apple ? signInWithApple(std::move(idToken)) : signInWithGoogle(std::move(idToken));
  co_await std::move(signingIn);
}

}  // namespace corvel
