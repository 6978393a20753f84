#pragma once
// The sign-in requests of the login screen, on the app's ApiClient. The service answers a sign-in
// with a LoginResult; a reply of another shape fails the call like a failed request.

#include "app/auth/staff.h"
#include "platform/http/http_client.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {

class SignInApi {
 public:
  explicit SignInApi(platform::http::HttpClient client) : client_(std::move(client)) {}
  virtual ~SignInApi() = default;

  // POST "/auth/login" with {"email", "password"}.
  virtual QCoro::Task<LoginResult> postLogin(QString email, QString password);
  // POST "/auth/google" with {"id_token"}.
  virtual QCoro::Task<LoginResult> postGoogleLogin(QString idToken);
  // POST "/auth/sinh-trac/huy" with {"khoa_sinh_trac"}; nothing is sent for an empty key. The
  // reply is not read.
  virtual QCoro::Task<> postBiometricRevoke(QString key);

 private:
  platform::http::HttpClient client_;
};

std::shared_ptr<SignInApi> buildSignInApi(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<SignInApi>> signInApiProvider;

}  // namespace corvel
