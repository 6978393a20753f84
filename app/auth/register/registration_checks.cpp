/*
 * Judges the input of the sign-up forms and turns failures into text for the user. Both public
 * message functions share registrationReplyMessage, which tries its sources in a fixed order and
 * returns none when nothing fits. They differ in whether the registration codes take part and in
 * the text used when none comes back.
 */
#include "app/auth/register/registration_checks.h"

#include "app/auth/register/register_texts.h"
#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/ui/too_long_error.h"
#include "platform/http/http_error.h"

#include <optional>

namespace corvel {
namespace {

using platform::http::HttpError;

// The reply's own words: its "error" text, or the "message" text of its "error" object.
std::optional<QString> registrationReplyWords(const HttpError& error) {
  if (!error.response()) return std::nullopt;
  const nlohmann::json& body = error.response()->body;
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find("error");
  if (it == body.end()) return std::nullopt;
  // The type is tested before each get, which would throw on a value that is not a string.
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_object()) {
    const auto message = it->find("message");
    if (message != it->end() && message->is_string()) return QString::fromStdString(message->get<std::string>());
  }
  return std::nullopt;
}

// An unknown code gives none, so the caller goes on to the server's general code table.
std::optional<TextPair> registrationCodeText(const QString& code) {
  if (code == QLatin1String("EMAIL_TAKEN")) return register_texts::emailTaken;
  if (code == QLatin1String("PASSWORD_TOO_SHORT")) return register_texts::passwordTooShort;
  if (code == QLatin1String("EMAIL_NOT_VERIFIED")) return register_texts::emailNotVerified;
  if (code == QLatin1String("EMAIL_NOT_USABLE")) return register_texts::emailNotUsable;
  if (code == QLatin1String("FULL_NAME_REQUIRED")) return register_texts::nameRequired;
  return std::nullopt;
}

// The steps both messages share; `withCodes` adds the registration codes before the code table.
std::optional<QString> registrationReplyMessage(const std::exception_ptr& failure, bool withCodes,
                                                const AppLocalizations& l10n) {
  // Rethrowing a null exception_ptr is undefined behaviour, so it is turned away first.
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    // The rate limit is tried before the cast, so it does not depend on the failure being an
    // HttpError.
    if (std::optional<QString> text = tooManyAttemptsMessage(error, l10n)) return text;
    const auto* http = dynamic_cast<const HttpError*>(&error);
    if (!http) return std::nullopt;
    if (withCodes) {
      if (const std::optional<QString> code = errorCodeOf(error)) {
        if (const std::optional<TextPair> text = registrationCodeText(*code)) return l10n.text(*text);
      }
    }
    if (std::optional<QString> text = serverErrorMessage(error, l10n)) return text;
    return registrationReplyWords(*http);
  } catch (...) {
  }
  // Reached by exceptions not derived from std::exception; the caller's fallback then applies.
  return std::nullopt;
}

}  // namespace

bool isUsableEmail(const QString& text) {
  const QString email = text.trimmed().toLower();
  return email.contains(QLatin1Char('@')) && !email.endsWith(QLatin1String(".invalid"));
}

std::optional<TextPair> emailProblem(const QString& email) {
  if (!email.contains(QLatin1Char('@'))) return register_texts::emailInvalid;
  if (email.toLower().endsWith(QLatin1String(".invalid"))) return register_texts::emailNotUsable;
  return std::nullopt;
}

// Counts code points, not QChar units: four emoji outside the basic plane take eight units but
// count as four, so they are too short.
bool isPasswordLongEnough(const QString& password) { return codePointCount(password) >= 8; }

// A letter such as "ậ" takes three bytes: 24 of them make 72 and pass, 25 make 75 and do not.
bool isPasswordTooLong(const QString& password) { return password.toUtf8().size() > 72; }

QString registerErrorMessage(const std::exception_ptr& failure, const AppLocalizations& l10n) {
  return registrationReplyMessage(failure, true, l10n).value_or(l10n.text(register_texts::cannotReachServer));
}

QString verificationErrorMessage(const std::exception_ptr& failure, const QString& fallback,
                                 const AppLocalizations& l10n) {
  return registrationReplyMessage(failure, false, l10n).value_or(fallback);
}

TextEditingValue AllowedCharactersFormatter::formatEditUpdate(const TextEditingValue&,
                                                              const TextEditingValue& newValue) const {
  const auto allowed = [this](QChar c) { return allowed_.contains(c); };
  // A position in the new text moves back by the dropped characters before it.
  const auto kept = [&](int position) {
    int count = 0;
    for (int i = 0; i < position && i < newValue.text.size(); ++i) count += allowed(newValue.text.at(i)) ? 1 : 0;
    return count;
  };
  TextEditingValue out;
  for (const QChar c : newValue.text) {
    if (allowed(c)) out.text.append(c);
  }
  // Equal length means nothing was dropped, so the value goes back untouched, selection included.
  if (out.text.size() == newValue.text.size()) return newValue;
  out.selectionBase = kept(newValue.selectionBase);
  out.selectionExtent = kept(newValue.selectionExtent);
  return out;
}

}  // namespace corvel
