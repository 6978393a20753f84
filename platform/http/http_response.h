#pragma once
// A reply that arrived: status, headers, the decoded body, and the request it answers.

#include "platform/http/http_headers.h"
#include "platform/http/http_request.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace corvel::platform::http {

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  nlohmann::json body;  // see decodeBody
  HttpRequest request;
};

// A reply body as JSON: null when empty (or only white space); the JSON value when the bytes are
// JSON (an object, a list, and also a bare string, number or boolean); otherwise the bytes as a
// text (UTF-8, invalid sequences replaced).
nlohmann::json decodeBody(const QByteArray& bytes);

}  // namespace corvel::platform::http
