/*
 * Sends each call as one request and turns the refusals that callers must tell apart into
 * exception types of their own. Failures that match no known refusal are passed on unchanged.
 */
#include "app/features/account/platform_account_repository.h"

#include "app/core/errors/server_error.h"
#include "app/features/account/delete_account_errors.h"
#include "app/features/account/no_identity_exception.h"
#include "platform/http/http_error.h"

namespace corvel {

QCoro::Task<PlatformAccount> HttpPlatformAccountRepository::fetch() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/me/account"));
  co_return PlatformAccount::fromJson(reply.body);
}

// Rethrows the failure to learn its type, then compares status and code. A 401 is decided by its
// status alone and carries the code along, which may be missing; the other refusals need both to
// match.
std::exception_ptr deleteAccountFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const platform::http::HttpError& error) {
    const int status = error.status();
    const std::optional<QString> code = errorCodeOf(error);
    if (status == 401) return std::make_exception_ptr(ReauthRejectedException(code));
    if (status == 503 && code == QStringLiteral("REAUTH_PROVIDER_DISABLED")) {
      return std::make_exception_ptr(ReauthProviderDisabledException());
    }
    if (status == 403 && code == QStringLiteral("REAUTH_METHOD_NOT_ALLOWED")) {
      return std::make_exception_ptr(ReauthMethodNotAllowedException());
    }
    if (status == 409 && code == QStringLiteral("NO_PLATFORM_IDENTITY")) {
      return std::make_exception_ptr(NoPlatformIdentityException());
    }
    if (status == 409 && code == QStringLiteral("OWNER_MUST_HANDLE_STORE")) {
      return std::make_exception_ptr(OwnerMustHandleStoreException());
    }
  } catch (...) {
  }
  // Reached by HTTP errors that matched nothing, such as a 409 with another code, and by every
  // other kind of exception; the caller gets the original object.
  return failure;
}

QCoro::Task<> HttpPlatformAccountRepository::deleteAccount(QString method, QString secret) {
  nlohmann::json body = nlohmann::json::object();
  body["reauth_method"] = method.toStdString();
  body["reauth_secret"] = secret.toStdString();
  std::exception_ptr failure;
  try {
    (void)co_await client_.del(QStringLiteral("/me/account"), std::move(body));
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure is translated outside the handler; success leaves it null and the task simply
  // ends.
  if (failure) std::rethrow_exception(deleteAccountFailure(failure));
}

QCoro::Task<> HttpPlatformAccountRepository::updateContactPhone(QString phone) {
  nlohmann::json body = {{"phone", phone.toStdString()}};
  try {
    (void)co_await client_.patch(QStringLiteral("/me/account/contact"), std::move(body));
  } catch (const platform::http::HttpError& error) {
    // Both status and code must match; a 409 for another reason is rethrown as it came.
    if (error.status() == 409 && errorCodeOf(error) == QStringLiteral("NO_IDENTITY")) throw NoIdentityException();
    throw;
  }
}

}  // namespace corvel
