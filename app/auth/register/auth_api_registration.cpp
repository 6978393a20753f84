// The registration requests of HttpAuthApi.

#include "app/auth/auth_api.h"
#include "app/core/enums/enum_text.h"
#include "app/core/errors/server_error.h"

#include <optional>

namespace corvel {
namespace {

using platform::http::HttpResponse;

// nlohmann::json expects its strings in UTF-8, while QString holds UTF-16; toStdString converts,
// so accented Vietnamese names arrive intact.
std::string registrationUtf8(const QString& text) { return text.toStdString(); }

}  // namespace

QCoro::Task<LoginResult> HttpAuthApi::postRegisterWorker(QString fullName, QString email, QString password,
                                                         QString phone, bool acceptedTerms, bool acceptedPrivacy) {
  // Built outside the co_await: GCC 12 cannot keep a braced JSON literal across a suspension.
  nlohmann::json body = nlohmann::json::object();
  body["full_name"] = registrationUtf8(fullName);
  body["email"] = registrationUtf8(email);
  body["password"] = registrationUtf8(password);
  // An empty phone is left out of the body instead of being sent as empty text.
  // postRegisterWorkerOAuth differs: there the phone is always sent and the email is the optional
  // field.
  if (!phone.isEmpty()) body["phone"] = registrationUtf8(phone);
  body["accepted_terms"] = acceptedTerms;
  body["accepted_privacy"] = acceptedPrivacy;
  // The body is not needed afterwards and is moved. A failed request is not caught here and
  // reaches the caller as an exception.
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/register-worker"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<OAuthStartResult> HttpAuthApi::postOAuthStart(OAuthProvider provider, QString idToken) {
  nlohmann::json body = nlohmann::json::object();
  // The provider goes out as the text valueName gives, so changing that text changes the request.
  body["provider"] = registrationUtf8(valueName(provider));
  body["id_token"] = registrationUtf8(idToken);
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/oauth/start"), std::move(body));
  co_return OAuthStartResult::fromJson(reply.body);
}

QCoro::Task<LoginResult> HttpAuthApi::postAppleLogin(QString idToken) {
  nlohmann::json body = nlohmann::json::object();
  // No provider field here, unlike postOAuthStart: the path already names it.
  body["id_token"] = registrationUtf8(idToken);
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/apple"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<EmailVerificationResult> HttpAuthApi::sendEmailVerification(QString email) {
  nlohmann::json body = nlohmann::json::object();
  body["email"] = registrationUtf8(email);
  // Being told to wait is treated as a normal outcome, not a failure. The seconds are kept outside
  // the try: an error that carries 30 seconds gives EmailVerificationResult{true, 30}.
  std::optional<qint64> wait;
  nlohmann::json replyBody;
  try {
    const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/send-email-verification"), std::move(body));
    replyBody = reply.body;
  } catch (const std::exception& error) {
    wait = retryAfterSeconds(error);
    // A bare throw passes on the original exception with its type, so the caller can still examine
    // it as the error it was.
    if (!wait) throw;
  }
  if (wait) co_return EmailVerificationResult{true, *wait};
  // Parsed outside the try, so an exception from a malformed reply is not searched for a waiting
  // time.
  co_return EmailVerificationResult::fromJson(replyBody);
}

// Success is simply the absence of an exception; the reply's body is ignored.
QCoro::Task<> HttpAuthApi::postVerifyEmail(QString email, QString code) {
  nlohmann::json body = nlohmann::json::object();
  body["email"] = registrationUtf8(email);
  body["code"] = registrationUtf8(code);
  (void)co_await client_.post(QStringLiteral("/auth/verify-email"), std::move(body));
}

QCoro::Task<LoginResult> HttpAuthApi::postRegisterWorkerOAuth(QString ticket, QString fullName, QString phone,
                                                              QString email, bool acceptedTerms, bool acceptedPrivacy) {
  nlohmann::json body = nlohmann::json::object();
  body["ticket"] = registrationUtf8(ticket);
  body["full_name"] = registrationUtf8(fullName);
  body["phone"] = registrationUtf8(phone);
  // Left out when empty, so the server sees a missing field and not an empty address.
  if (!email.isEmpty()) body["email"] = registrationUtf8(email);
  body["accepted_terms"] = acceptedTerms;
  body["accepted_privacy"] = acceptedPrivacy;
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/register-worker/oauth"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

}  // namespace corvel
