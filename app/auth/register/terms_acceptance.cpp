// Accepting new terms: the request of the auth API and the session step that follows it.

#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "platform/async/guard.h"

#include <stdexcept>

namespace corvel {

QCoro::Task<LoginResult> AuthApi::postTermsAcceptance(bool, bool) {
  throw std::logic_error("AuthApi::postTermsAcceptance is not provided");
  co_return LoginResult{};
}

QCoro::Task<LoginResult> HttpAuthApi::postTermsAcceptance(bool acceptedPrivacy, bool acceptedTerms) {
  // Built outside the co_await: GCC 12 cannot keep a braced JSON literal across a suspension.
  nlohmann::json body = nlohmann::json::object();
  body["accepted_terms"] = acceptedTerms;
  body["accepted_privacy"] = acceptedPrivacy;
  const platform::http::HttpResponse reply = co_await client_.post(QStringLiteral("/me/terms/accept"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<> SessionController::acceptTerms(bool acceptedPrivacy, bool acceptedTerms) {
  const auto self = platform::guardOf(this);
  const qint64 asked = generation();
  const std::shared_ptr<AuthApi> api = parts_.api;
  LoginResult result = co_await api->postTermsAcceptance(acceptedPrivacy, acceptedTerms);
  // The tokens of an identity that has gone meanwhile (a sign-out, another sign-in) must not sign
  // it in again.
  if (!stillCurrent(self, asked)) co_return;
  co_await establishSession(std::move(result));
}

}  // namespace corvel
