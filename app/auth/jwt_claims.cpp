/*
 * Reads claims out of a JWT's middle part. decodeJwtPayload turns the token into a JSON object,
 * and the readers then pick one claim from it; the overload taking a token does both steps. Bad
 * input gives an empty result or false rather than an exception. The signature part is only
 * counted, so a result tells what the token states, not who issued it.
 */
#include "app/auth/jwt_claims.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cmath>

namespace corvel {
namespace {

// Seconds since the epoch of 9999-12-31T23:59:59Z; claims further out (or as far back) are not dates.
constexpr double maxClaimSeconds = 253402300799.0;

// Integers are compared as integers, and unsigned ones before the cast, where a huge value would
// turn negative. Fractions drop towards zero: 1700000000.9 gives 1700000000. Texts and booleans
// give none.
std::optional<qint64> wholeSeconds(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto seconds = value.get<std::uint64_t>();
      if (seconds > static_cast<std::uint64_t>(maxClaimSeconds)) return std::nullopt;
      return static_cast<qint64>(seconds);
    }
    const auto seconds = value.get<std::int64_t>();
    if (seconds > static_cast<std::int64_t>(maxClaimSeconds) || seconds < -static_cast<std::int64_t>(maxClaimSeconds)) {
      return std::nullopt;
    }
    return seconds;
  }
  if (value.is_number_float()) {
    const double seconds = std::trunc(value.get<double>());
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined in C++.
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxClaimSeconds) return std::nullopt;
    return static_cast<qint64>(seconds);
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> decodeJwtPayload(QStringView token) {
  const QList<QStringView> parts = token.split(QLatin1Char('.'));
  if (parts.size() != 3) return std::nullopt;

  QByteArray encoded;
  // The extra 3 leaves room for the padding that JWTs omit: 6 characters get two "=".
  encoded.reserve(parts.at(1).size() + 3);
  for (QChar c : parts.at(1)) {
    // Narrowing would otherwise turn a foreign character into a valid one: U+0141 would become
    // "A".
    if (c.unicode() > 0x7f) return std::nullopt;
    encoded.append(static_cast<char>(c.unicode()));
  }
  while (encoded.size() % 4 != 0) encoded.append('=');
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;

  // JSON text never holds a raw NUL, and the parser would take one for the end of the input.
  if (decoded.decoded.contains('\0')) return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  (void)utf8.decode(decoded.decoded);
  if (utf8.hasError()) return std::nullopt;

  nlohmann::json payload = nlohmann::json::parse(decoded.decoded.constBegin(), decoded.decoded.constEnd(), nullptr,
                                                 /*allow_exceptions=*/false);
  // Malformed text comes back as discarded; valid JSON such as "[1]" is refused as well.
  if (payload.is_discarded() || !payload.is_object()) return std::nullopt;
  return payload;
}

std::optional<QDateTime> readJwtTime(const nlohmann::json& payload, const char* claim) {
  if (!payload.is_object()) return std::nullopt;
  const auto found = payload.find(claim);
  if (found == payload.end()) return std::nullopt;
  const std::optional<qint64> seconds = wholeSeconds(*found);
  if (!seconds) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(*seconds);  // local time
}

std::optional<QDateTime> readJwtTime(QStringView token, const char* claim) {
  const std::optional<nlohmann::json> payload = decodeJwtPayload(token);
  if (!payload) return std::nullopt;
  return readJwtTime(*payload, claim);
}

bool readJwtTrue(const nlohmann::json& payload, const char* claim) {
  if (!payload.is_object()) return false;
  const auto found = payload.find(claim);
  // Only the JSON value true counts, not 1 or "true". The type test must come first, because
  // get<bool>() throws on other types.
  return found != payload.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace corvel
