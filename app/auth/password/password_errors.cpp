/*
 * Turns the exception of a failed password request into one localized sentence, and checks a new
 * password against its confirmation. A failure arrives as an exception_ptr and is rethrown locally
 * to reach the typed error. changePasswordErrorMessage looks at the REAUTH_ codes first and hands
 * the rest to passwordFlowErrorMessage, which tries known codes before any text in the reply body.
 */
#include "app/auth/password/password_errors.h"

#include "app/auth/password/password_texts.h"
#include "app/auth/register/registration_checks.h"
#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "platform/http/http_error.h"

namespace corvel {
namespace {

using platform::http::HttpError;

// A null pointer must skip the rethrow, which requires a non-null one. It gives no code, and
// neither does a thrown object that is not a std::exception.
std::optional<QString> passwordFailureCode(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return errorCodeOf(error);
  } catch (...) {
  }
  return std::nullopt;
}

QString passwordFlowMessageOf(const std::exception& error, const AppLocalizations& l10n, const QString& fallback) {
  if (std::optional<QString> wait = tooManyAttemptsMessage(error, l10n)) return *wait;
  const auto* http = dynamic_cast<const HttpError*>(&error);
  // Tested ahead of the shared table, so the text naming the 12-character rule wins over a general
  // one for this code.
  if (http && errorCodeOf(error) == QLatin1String("PASSWORD_TOO_WEAK")) {
    return l10n.text(password_texts::platformRolePassword);
  }
  if (std::optional<QString> known = serverErrorMessage(error, l10n)) return *known;
  if (!http || !http->response()) return fallback;
  const nlohmann::json& body = http->response()->body;
  if (!body.is_object()) return fallback;
  // Both shapes are accepted: {"error":"X"} and {"error":{"message":"X"}} give X, and any other
  // shape gives the fallback.
  const auto found = body.find("error");
  if (found == body.end()) return fallback;
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  if (found->is_object()) {
    const auto message = found->find("message");
    if (message != found->end() && message->is_string()) return QString::fromStdString(message->get<std::string>());
  }
  return fallback;
}

}  // namespace

std::optional<TextPair> newPasswordProblem(const QString& password, const QString& confirmation) {
  // Length is judged before equality: "abc" confirmed as "abd" is reported as too short, not as a
  // mismatch.
  if (!isPasswordLongEnough(password)) return password_texts::passwordTooShort;
  if (isPasswordTooLong(password)) return password_texts::passwordTooLong;
  if (password != confirmation) return password_texts::passwordMismatch;
  return std::nullopt;
}

QString passwordFlowErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n, const QString& fallback) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return passwordFlowMessageOf(error, l10n, fallback);
  } catch (...) {
  }
  return fallback;
}

QString changePasswordErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n) {
  const QString code = passwordFailureCode(failure).value_or(QString());
  if (code == QLatin1String("REAUTH_IDENTITY_MISMATCH")) return l10n.text(password_texts::reauthMismatch);
  if (code == QLatin1String("REAUTH_TOKEN_INVALID") || code == QLatin1String("REAUTH_TOKEN_STALE")) {
    return l10n.text(password_texts::reauthExpired);
  }
  // The exact codes must be tested above this prefix, which would match them too.
  if (code.startsWith(QLatin1String("REAUTH_"))) return l10n.text(password_texts::reauthFailed);
  return passwordFlowErrorMessage(std::move(failure), l10n, l10n.text(password_texts::connectionFallback));
}

bool rejectsReauthProof(std::exception_ptr failure) {
  // A failure without a code becomes an empty string, which equals none of the three, so the
  // answer is false.
  const QString code = passwordFailureCode(failure).value_or(QString());
  return code == QLatin1String("REAUTH_TOKEN_INVALID") || code == QLatin1String("REAUTH_TOKEN_STALE") ||
         code == QLatin1String("REAUTH_IDENTITY_MISMATCH");
}

}  // namespace corvel
