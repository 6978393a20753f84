#pragma once
// One message for the user, in the text object's language, for any failure of a request: by the
// server's error code first, then the request-id rule, the rate limit, the HTTP status, the kind
// of connection failure, and finally the server's own words.

#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

// Never empty and never fails; anything that is not an HTTP error gives the connection text.
QString errorMessage(const std::exception& error, const AppLocalizations& l10n);
// The same for whatever was caught (catch (...) { errorMessage(std::current_exception(), l10n) }).
QString errorMessage(std::exception_ptr error, const AppLocalizations& l10n);

// The message of the code table for an HTTP error's code; none for another error or a code
// outside the table.
std::optional<QString> serverErrorMessage(const std::exception& error, const AppLocalizations& l10n);

// For a 429 reply: "wait a moment", or "wait " + waitDurationText of retryAfterSeconds; none for
// anything else.
std::optional<QString> tooManyAttemptsMessage(const std::exception& error, const AppLocalizations& l10n);

// For a body whose code is ORDERING_PAUSED: the paused-ordering text, with the reopening time of
// "reopen_at" ("HH:mm dd/MM", local time) when that is a date-time; none for any other body.
std::optional<QString> orderingPausedMessage(const nlohmann::json& body, const AppLocalizations& l10n);

}  // namespace corvel
