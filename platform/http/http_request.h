#pragma once
// One request as the client's callers and interceptors see it: method, path below the base URL,
// query, body, headers, and extras that travel with it through the interceptors but are never
// sent.

#include "platform/http/http_headers.h"
#include "platform/http/multipart_form.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

namespace corvel::platform::http {

// Query parameters in order; a name may repeat.
using QueryItems = QList<std::pair<QString, QString>>;

// No body, a JSON body, or a multipart form.
using RequestBody = std::variant<std::monostate, nlohmann::json, MultipartForm>;

struct HttpRequest {
  QByteArray method = QByteArrayLiteral("GET");
  QString path;  // below the base URL, starting with "/"; already percent-encoded where needed
  QueryItems query;
  RequestBody body;
  HttpHeaders headers;  // over the client's default headers
  QVariantMap extras;   // for the interceptors only
  // A 2xx reply's body is handed over as it came, in HttpResponse::bytes, for the caller to read
  // (and to check as decodeBody would); an error reply's body is decoded as always.
  bool undecodedBody = false;

  bool hasJsonBody() const { return std::holds_alternative<nlohmann::json>(body); }
  bool hasMultipartBody() const { return std::holds_alternative<MultipartForm>(body); }
  const nlohmann::json* jsonBody() const { return std::get_if<nlohmann::json>(&body); }
  const MultipartForm* multipartBody() const { return std::get_if<MultipartForm>(&body); }
};

// The extra under which a request kept in a reply or an error holds the SHA-256 of the
// "Authorization" value it went out with: the header itself is never kept (see HttpClient), yet an
// interceptor can still tell which credential a failed request carried.
inline const QString sentAuthorizationDigestExtra = QStringLiteral("__sentAuthorizationDigest");
// The request as a reply or an error keeps it: without its "Authorization" header, with the
// digest of that header's value under sentAuthorizationDigestExtra.
HttpRequest withoutCredentials(HttpRequest request);
// Whether the kept request went out with this "Authorization" value.
bool wasSentWithAuthorization(const HttpRequest& request, QByteArrayView value);

}  // namespace corvel::platform::http
