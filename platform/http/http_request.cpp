/*
 * Replaces a request's "Authorization" header with the SHA-256 of its value in hex, and later
 * hashes a candidate value the same way to compare the two.
 */
#include "platform/http/http_request.h"

#include <QCryptographicHash>

namespace corvel::platform::http {
namespace {

QByteArray digestOf(QByteArrayView value) {
  return QCryptographicHash::hash(value, QCryptographicHash::Sha256).toHex();
}

}  // namespace

HttpRequest withoutCredentials(HttpRequest request) {
  if (const std::optional<QByteArray> sent = request.headers.value("Authorization")) {
    request.extras.insert(sentAuthorizationDigestExtra, digestOf(*sent));
    request.headers.remove("Authorization");
  }
  return request;
}

bool wasSentWithAuthorization(const HttpRequest& request, QByteArrayView value) {
  // With no digest kept the answer is false, even for an empty value.
  const QVariant kept = request.extras.value(sentAuthorizationDigestExtra);
  return kept.isValid() && kept.toByteArray() == digestOf(value);
}

}  // namespace corvel::platform::http
