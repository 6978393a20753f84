#pragma once
// Reading the claims of a JWT without trusting it: only the payload is decoded, the signature is
// never checked. The answers serve the client's own decisions (when to refresh, which gate to show);
// the server checks the token itself.

#include <QDateTime>
#include <QStringView>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

// The payload of token as a JSON object, or none: the token must have exactly three parts separated
// by ".", and its second part must be URL-safe Base64 (padding optional), strict UTF-8 and a JSON
// object. Never throws.
std::optional<nlohmann::json> decodeJwtPayload(QStringView token);

// The instant of a numeric claim (seconds since the Unix epoch, the fraction dropped) as a local
// date-time, or none when the claim is missing, not a number or out of the range of dates.
std::optional<QDateTime> readJwtTime(QStringView token, const char* claim);
std::optional<QDateTime> readJwtTime(const nlohmann::json& payload, const char* claim);

// Whether the claim is the JSON value true (anything else, a missing claim included, is false).
bool readJwtTrue(const nlohmann::json& payload, const char* claim);

}  // namespace corvel
