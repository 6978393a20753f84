/*
 * Turns a failed request into one sentence by trying sources from the most specific to the most
 * general. The message helpers give nullopt when they have nothing to say, which passes control to
 * the next source, and the cannot-reach-server text ends the chain. The exception_ptr form
 * rethrows to reach the same chain.
 */
#include "app/core/errors/error_message.h"

#include "app/core/errors/error_texts.h"
#include "app/core/errors/server_error.h"
#include "app/core/errors/try_parse_date_time.h"
#include "app/core/errors/wait_duration_text.h"
#include "app/core/format/money_format.h"
#include "platform/http/http_error.h"

#include <cstring>

namespace corvel {
namespace {

using platform::http::HttpError;
using platform::http::HttpErrorType;
namespace texts = errors::texts;

// The match is exact and the first row wins. The pointer aims into the constexpr table, so it
// stays valid for the whole program.
const texts::CodeText* codeRow(const QString& code) {
  const QByteArray wanted = code.toUtf8();
  for (const texts::CodeText& row : texts::codeTexts) {
    if (wanted == row.code) return &row;
  }
  return nullptr;
}

// Without a reply, the static null value gives callers a reference that outlives the call, and
// member() finds nothing in it.
const nlohmann::json& replyBody(const HttpError& error) {
  static const nlohmann::json none;
  return error.response() ? error.response()->body : none;
}

// A JSON value as the text a person would read: a text as it is, nothing for null, else JSON.
QString asText(const nlohmann::json* value) {
  if (!value || value->is_null()) return {};
  if (value->is_string()) return QString::fromStdString(value->get_ref<const std::string&>());
  // The replace handler matters: dump would otherwise throw on text that is not valid UTF-8.
  return QString::fromStdString(value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Rule 9: what the body's "error" says, when it says something worth showing.
std::optional<QString> bodyMessage(const nlohmann::json& body, const AppLocalizations& l10n) {
  const nlohmann::json* error = member(body, "error");
  if (!error || error->is_null()) return std::nullopt;
  const std::optional<QString> code = serverErrorCode(body);
  // This code and FORBIDDEN have no table row, so the status checks in errorMessage come before
  // them.
  if (code == QLatin1String("PASSWORD_CHANGE_REQUIRED")) return l10n.text(texts::passwordChangeRequired);
  if (code == QLatin1String("FORBIDDEN")) return l10n.text(texts::forbidden);
  const QString message = error->is_object() ? asText(member(*error, "message")) : asText(error);
  // A blank text, or one that looks like a bare code, gives none, and errorMessage then ends on
  // the connection text.
  if (!message.trimmed().isEmpty() && !looksLikeErrorCode(message)) return message;
  return std::nullopt;
}

bool isConnectionFailure(HttpErrorType type) {
  switch (type) {
    case HttpErrorType::connectionTimeout:
    case HttpErrorType::sendTimeout:
    case HttpErrorType::receiveTimeout:
    case HttpErrorType::connectionError: return true;
    default: return false;
  }
}

}  // namespace

std::optional<QString> serverErrorMessage(const std::exception& error, const AppLocalizations& l10n) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return std::nullopt;
  const nlohmann::json& body = replyBody(*http);
  const std::optional<QString> code = serverErrorCode(body);
  if (!code) return std::nullopt;
  const texts::CodeText* row = codeRow(*code);
  if (!row) return std::nullopt;
  switch (row->rule) {
    case texts::CodeRule::plain: return l10n.text(row->text);
    case texts::CodeRule::amount:
      if (const std::optional<qint64> amount = positiveAmountField(error, row->amountKey)) {
        return l10n.text(row->withAmount).arg(formatMoney(*amount));
      }
      return l10n.text(row->text);
    case texts::CodeRule::tooManyAttempts:
      return tooManyAttemptsMessage(error, l10n).value_or(l10n.text(texts::tooManyWaitAMoment));
    case texts::CodeRule::orderingPaused:
      return orderingPausedMessage(body, l10n).value_or(l10n.text(texts::orderingPaused));
  }
  return std::nullopt;
}

std::optional<QString> tooManyAttemptsMessage(const std::exception& error, const AppLocalizations& l10n) {
  const std::optional<qint64> seconds = retryAfterSeconds(error);
  if (!seconds) return std::nullopt;
  // A wait of 0 has no duration worth naming; from 1 second up the text carries it.
  if (*seconds < 1) return l10n.text(texts::tooManyWaitAMoment);
  return l10n.text(texts::tooManyWaitFor).arg(waitDurationText(l10n, *seconds));
}

std::optional<QString> orderingPausedMessage(const nlohmann::json& body, const AppLocalizations& l10n) {
  if (serverErrorCode(body) != QLatin1String("ORDERING_PAUSED")) return std::nullopt;
  const nlohmann::json* reopenAt = member(body, "reopen_at");
  std::optional<QDateTime> when;
  // Only a JSON string is parsed, so a numeric time counts as no time and gives the text without
  // one.
  if (reopenAt && reopenAt->is_string()) when = tryParseDateTime(asText(reopenAt));
  if (!when) return l10n.text(texts::orderingPaused);
  // On a computer at UTC+7, 11:30 UTC on 5 March becomes "18:30 05/03".
  return l10n.text(texts::orderingPausedUntil).arg(when->toLocalTime().toString(QStringLiteral("HH:mm dd/MM")));
}

QString errorMessage(const std::exception& error, const AppLocalizations& l10n) {
  const QString connection = l10n.text(texts::cannotReachServer);
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return connection;
  // The table must come before the status checks: a 401 with INVALID_CREDENTIALS should speak of a
  // wrong password, not of an expired session.
  if (std::optional<QString> fromTable = serverErrorMessage(error, l10n)) return *fromTable;
  const nlohmann::json& body = replyBody(*http);
  if (isRequestIdReuseError(body)) return l10n.text(texts::requestIdReused);
  if (std::optional<QString> tooMany = tooManyAttemptsMessage(error, l10n)) return *tooMany;
  const int status = http->status();
  if (status == 413) return l10n.text(texts::payloadTooLarge);
  if (status == 401) return l10n.text(texts::sessionExpired);
  // Tested before the body is read, so the server's own words are not shown for a 500 or above.
  if (status >= 500) return l10n.text(texts::serverTrouble);
  if (isConnectionFailure(http->type())) return connection;
  if (std::optional<QString> fromBody = bodyMessage(body, l10n)) return *fromBody;
  return connection;
}

QString errorMessage(std::exception_ptr error, const AppLocalizations& l10n) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      return errorMessage(caught, l10n);
    } catch (...) {
    }
  }
  // Reached for a null pointer and for a thrown value that does not derive from std::exception.
  return l10n.text(texts::cannotReachServer);
}

}  // namespace corvel
