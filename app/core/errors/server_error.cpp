/*
 * Pulls what a caller needs out of a failed request: an error code, a positive amount, a wait in
 * seconds, or whether a request id was reused. The functions that take an exception first cast it
 * to HttpError and give none for other types; the rest work on a JSON body or a plain text. Small
 * helpers turn a missing or wrongly typed value into none, so lookups chain and fall back from one
 * place in the body to the next.
 */
#include "app/core/errors/server_error.h"

#include "platform/http/http_error.h"

#include <cmath>
#include <limits>

namespace corvel {
namespace {

using platform::http::HttpError;

// The pointer aims into `object` and is valid only while that body lives. A JSON null is found
// like other values; the type checks in text and positiveWhole turn it into none.
const nlohmann::json* field(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<QString> text(const nlohmann::json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return QString::fromStdString(value->get_ref<const std::string&>());
}

bool isCodeShaped(const QString& text, qsizetype minimumLength) {
  // The empty check keeps front() valid even for a minimum of 0.
  if (text.size() < minimumLength || text.isEmpty()) return false;
  const QChar first = text.front();
  if (first < QLatin1Char('A') || first > QLatin1Char('Z')) return false;
  for (const QChar c : text) {
    const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    if (!ok) return false;
  }
  return true;
}

std::optional<qint64> positiveWhole(const nlohmann::json* value) {
  if (!value) return std::nullopt;
  constexpr qint64 most = std::numeric_limits<qint64>::max();
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    if (n == 0) return std::nullopt;
    return n > static_cast<std::uint64_t>(most) ? most : static_cast<qint64>(n);
  }
  if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    return n > 0 ? std::optional<qint64>(n) : std::nullopt;
  }
  if (value->is_number_float()) {
    const double n = value->get<double>();
    // Negated so that a NaN, which fails every comparison, gives none too.
    if (!(n > 0)) return std::nullopt;
    // As a double this literal is 2^63, the first value too large for the cast below.
    if (n >= 9223372036854775807.0) return most;
    return static_cast<qint64>(std::trunc(n));
  }
  return std::nullopt;
}

const HttpError* asHttpError(const std::exception& error) { return dynamic_cast<const HttpError*>(&error); }

}  // namespace

std::optional<QString> serverErrorCode(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  const nlohmann::json* error = field(body, "error");
  if (error && error->is_object()) return text(field(*error, "code"));
  if (std::optional<QString> code = text(field(body, "code"))) return code;
  const std::optional<QString> bare = text(error);
  // The minimum of 2 refuses a lone letter: "E" gives none, "E1" passes.
  if (bare && isCodeShaped(*bare, 2)) return bare;
  return std::nullopt;
}

std::optional<QString> errorCodeOf(const std::exception& error) {
  const HttpError* http = asHttpError(error);
  if (!http || !http->response()) return std::nullopt;
  return serverErrorCode(http->response()->body);
}

bool looksLikeErrorCode(const QString& text) {
  const QString trimmed = text.trimmed();
  // Length counts after trimming: " ABCDE " has 5 characters left and fails, "ABCDEF" passes.
  return trimmed.size() > 5 && isCodeShaped(trimmed, 1);
}

bool isRequestIdReuseError(const nlohmann::json& body) {
  if (!body.is_object()) return false;
  const nlohmann::json* error = field(body, "error");
  std::optional<QString> message = text(error);
  if (!message && error && error->is_object()) message = text(field(*error, "message"));
  // An exact, case-sensitive match, so a server that words this differently gets false.
  return message && message->trimmed() == QLatin1String("client_request_id was already used for a different request");
}

std::optional<qint64> positiveAmountField(const std::exception& error, const char* key) {
  const HttpError* http = asHttpError(error);
  if (!http || !http->response()) return std::nullopt;
  const nlohmann::json& body = http->response()->body;
  if (!body.is_object()) return std::nullopt;
  // A top-level value that is zero, negative or no number does not end the search; the one inside
  // "error" is tried next.
  if (std::optional<qint64> top = positiveWhole(field(body, key))) return top;
  const nlohmann::json* inner = field(body, "error");
  if (inner && inner->is_object()) return positiveWhole(field(*inner, key));
  return std::nullopt;
}

std::optional<qint64> retryAfterSeconds(const std::exception& error) {
  const HttpError* http = asHttpError(error);
  if (!http || http->status() != 429) return std::nullopt;
  if (std::optional<qint64> fromBody = positiveAmountField(error, "retry_after")) return fromBody;
  // Qt joins repeated header fields with ", "; the first value counts.
  const QByteArray header = http->response()->headers.value("Retry-After").value_or(QByteArray());
  const QByteArray first = header.split(',').value(0).trimmed();
  bool ok = false;
  const qint64 seconds = first.toLongLong(&ok);
  // 0 means a 429 without a usable wait, distinct from none for other errors. A header holding an
  // HTTP date fails the number parse and ends here as 0.
  return ok && seconds > 0 ? seconds : 0;
}

}  // namespace corvel
