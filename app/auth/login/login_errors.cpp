/*
 * Sorts a failed sign-in into kinds and turns it into text for the user. The tests share
 * httpErrorWithReply(), which gets at the HTTP error inside the exception pointer, and compare the
 * code found in the reply body. loginErrorMessage() tries the most specific source first and ends
 * with a general text, so each failure gets one message.
 */
#include "app/auth/login/login_errors.h"

#include "app/auth/login/login_texts.h"
#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/core/errors/wait_duration_text.h"
#include "platform/async/uncaught_error.h"
#include "platform/http/http_error.h"

namespace corvel {
namespace {

using platform::http::HttpError;

// The failure when it is an HTTP failure with a reply.
std::optional<HttpError> httpErrorWithReply(const std::exception_ptr& failure) {
  // Rethrowing a null exception pointer is undefined behaviour, so null is answered before the
  // try.
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& error) {
    // Returns a copy, which stays valid after the handler ends. An error without a reply leaves
    // the handler and gives none.
    if (error.response()) return error;
  } catch (...) {
  }
  return std::nullopt;
}

std::optional<QString> codeOf(const std::exception_ptr& failure) {
  const std::optional<HttpError> error = httpErrorWithReply(failure);
  if (!error) return std::nullopt;
  return serverErrorCode(error->response()->body);
}

}  // namespace

bool isAccountLockedError(const std::exception_ptr& failure) {
  // An empty optional equals no text, so a failure without a code gives false.
  return codeOf(failure) == QStringLiteral("ACCOUNT_LOCKED");
}

bool isNotLinkedError(const std::exception_ptr& failure) {
  const std::optional<QString> code = codeOf(failure);
  return code == QStringLiteral("GOOGLE_NOT_LINKED") || code == QStringLiteral("APPLE_NOT_LINKED") ||
         code == QStringLiteral("APPLE_EMAIL_HIDDEN");
}

bool isLoginThrottled(const std::exception_ptr& failure) {
  const std::optional<HttpError> error = httpErrorWithReply(failure);
  return error && error->status() == 429 &&
         serverErrorCode(error->response()->body) == QStringLiteral("LOGIN_THROTTLED");
}

bool isWrongCredentialsError(const std::exception_ptr& failure) {
  const std::optional<HttpError> error = httpErrorWithReply(failure);
  if (!error) return false;
  const std::optional<QString> code = serverErrorCode(error->response()->body);
  // A code outranks the status: a 401 with ACCOUNT_LOCKED is not wrong credentials, while a 400
  // with INVALID_CREDENTIALS is.
  return code ? *code == QStringLiteral("INVALID_CREDENTIALS") : error->status() == 401;
}

QString loginErrorMessage(const std::exception_ptr& failure, const AppLocalizations& l10n) {
  if (isLoginThrottled(failure)) {
    // The dereference holds because isLoginThrottled() has just found a reply in the same failure.
    // A missing wait counts as 0 and selects the text without a duration.
    const qint64 wait = retryAfterSeconds(*httpErrorWithReply(failure)).value_or(0);
    if (wait > 0) return l10n.text(login_texts::throttledWithWait).arg(waitDurationText(l10n, wait));
    return l10n.text(login_texts::throttledNoWait);
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      if (std::optional<QString> text = tooManyAttemptsMessage(error, l10n)) return *text;
      if (std::optional<QString> text = serverErrorMessage(error, l10n)) return *text;
    } catch (...) {
    }
  }
  // Reached by a null failure, by exceptions of other types and by those the helpers had no text
  // for. Lower case lets "Unauthorized" and "Connection" match. Words with both "401" and
  // "connection" give the credentials text, as that test comes first.
  const QString words = platform::describeError(failure).toLower();
  if (words.contains(QLatin1String("401")) || words.contains(QLatin1String("unauthorized"))) {
    return l10n.text(login_texts::wrongCredentials);
  }
  if (words.contains(QLatin1String("connection")) || words.contains(QLatin1String("socket"))) {
    return l10n.text(login_texts::cannotReachServer);
  }
  return l10n.text(login_texts::loginFailed);
}

std::optional<QString> signOutReasonMessage(const std::optional<QString>& code, const AppLocalizations& l10n) {
  // An absent code and an unknown one both give none, so no banner text is made up for them.
  if (!code) return std::nullopt;
  if (*code == QLatin1String("ACCOUNT_DISABLED")) return l10n.text(login_texts::reasonAccountDisabled);
  if (*code == QLatin1String("STORE_SUSPENDED")) return l10n.text(login_texts::reasonStoreSuspended);
  if (*code == QLatin1String("ACCOUNT_LOCKED")) return l10n.text(login_texts::reasonAccountLocked);
  if (*code == QLatin1String("SESSION_REVOKED")) return l10n.text(login_texts::reasonSessionRevoked);
  return std::nullopt;
}

}  // namespace corvel
