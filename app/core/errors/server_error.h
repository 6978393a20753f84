#pragma once
// What a failed request's reply says: the server's error code (in any of its three body shapes)
// and the fields that messages read. Bodies of any shape are accepted: a body that is not a JSON
// object, a missing field or a field of another type gives none, never a failure.

#include <QString>
#include <QtGlobal>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

// The code of an error body: {"error": {"code": …}} (then only there), else a top-level text
// "code", else an "error" text shaped like a code ("^[A-Z][A-Z0-9_]+$").
std::optional<QString> serverErrorCode(const nlohmann::json& body);

// serverErrorCode of the reply body of an HTTP error; none for an error without a reply and for
// anything that is not an HTTP error.
std::optional<QString> errorCodeOf(const std::exception& error);

// After trimming, longer than 5 characters and matching "^[A-Z][A-Z0-9_]*$": a bare code that is
// not worth showing as a message.
bool looksLikeErrorCode(const QString& text);

// The body says that its client_request_id was already used for another request.
bool isRequestIdReuseError(const nlohmann::json& body);

// The first of body[key] and body["error"][key] that is a number above 0, cut to a whole number
// (a value beyond the 64-bit range is clamped to it); none otherwise or for an error without a
// JSON object reply.
std::optional<qint64> positiveAmountField(const std::exception& error, const char* key);

// For an HTTP error with a 429 reply: "retry_after" when positive, else the "Retry-After" header
// as whole seconds when above 0 (of several values, the first), else 0. None for anything else.
std::optional<qint64> retryAfterSeconds(const std::exception& error);

}  // namespace corvel
