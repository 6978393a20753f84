/*
 * Sends each sign-in request as a JSON body through one HTTP client and turns the two sign-in
 * replies into a LoginResult. Nothing is caught here, so a failed request or a reply that cannot
 * be read reaches whoever awaits the task.
 */
#include "app/auth/login/sign_in_api.h"

#include "app/core/net/api_client_provider.h"

#include <nlohmann/json.hpp>

namespace corvel {

QCoro::Task<LoginResult> SignInApi::postLogin(QString email, QString password) {
  // The JSON library does not know QString, so the texts go in as UTF-8 std::string values.
  nlohmann::json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
  const platform::http::HttpResponse reply = co_await client_.post(QStringLiteral("/auth/login"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<LoginResult> SignInApi::postGoogleLogin(QString idToken) {
  nlohmann::json body = {{"id_token", idToken.toStdString()}};
  const platform::http::HttpResponse reply = co_await client_.post(QStringLiteral("/auth/google"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<> SignInApi::postBiometricRevoke(QString key) {
  // The task still completes normally here, so a caller cannot tell an empty key from a revoked
  // one.
  if (key.isEmpty()) co_return;
  nlohmann::json body = {{"khoa_sinh_trac", key.toStdString()}};
  (void)co_await client_.post(QStringLiteral("/auth/sinh-trac/huy"), std::move(body));
}

std::shared_ptr<SignInApi> buildSignInApi(platform::Ref ref) {
  return std::make_shared<SignInApi>(ref.watch(apiClientProvider)->http());
}


const platform::Provider<std::shared_ptr<SignInApi>> signInApiProvider{
    buildSignInApi, {.name = QStringLiteral("signInApiProvider")}};

}  // namespace corvel
