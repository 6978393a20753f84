#pragma once
// A reply that arrived: status, headers, the decoded body, and the request it answers.

#include "platform/http/http_headers.h"
#include "platform/http/http_request.h"

#include <QByteArray>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvel::platform::http {

// The largest reply body the client takes, checked while the reply is read. The largest reply the
// app expects is the list of a store's live orders: 5 000 orders of four lines with two options each,
// every field filled, weigh about 14.5 MB as JSON; this leaves more than twice that.
inline constexpr qint64 maxReplyBodyBytes = 32LL * 1024 * 1024;
// The deepest nesting of lists and objects a reply body may have.
inline constexpr int maxReplyJsonDepth = 128;

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  nlohmann::json body;  // see decodeBody
  HttpRequest request;
  QByteArray bytes;  // the body as it came, when the request asked for it undecoded (body is null then)
};

// A reply body that cannot be decoded: nested deeper than maxReplyJsonDepth, or JSON holding a
// number beyond what the decoder can hold (1e400). The client turns it into a bad reply.
class UndecodableBody : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reply body as JSON: null when empty (or only white space); the JSON value when the bytes are
// JSON (an object, a list, and also a bare string, number or boolean); otherwise the bytes as a
// text. Invalid UTF-8 sequences become U+FFFD, inside the strings of a JSON body as in a text.
// Throws UndecodableBody.
nlohmann::json decodeBody(const QByteArray& bytes);

}  // namespace corvel::platform::http
