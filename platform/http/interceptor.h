#pragma once
// Interceptors of the HTTP client. Every request passes through each interceptor's onRequest in
// the order they were added, is sent, and then its reply through each onReply, or its failure
// through each onError, in the same order. Each step decides:
//   passOn(value)      – hand the (possibly changed) value to the next interceptor;
//   resolve(response)  – the call completes with this reply; later steps do not run;
//   reject(error)      – the call fails with this error; later steps do not run.
// A step that wants to send a request again (a replay) calls client.fetch(), which runs it
// through the whole chain, and resolves with its reply. A step that throws rejects: an HttpError
// as it is, anything else as an error of type unknown.

#include "platform/http/http_error.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

#include <QCoroTask>
#include <variant>

namespace corvel::platform::http {

class HttpClient;

template <typename T>
struct PassOn {
  T value;
};
struct Resolve {
  HttpResponse response;
};
struct Reject {
  HttpError error;
};

using RequestStep = std::variant<PassOn<HttpRequest>, Resolve, Reject>;
using ReplyStep = std::variant<PassOn<HttpResponse>, Resolve, Reject>;
using ErrorStep = std::variant<PassOn<HttpError>, Resolve, Reject>;

inline PassOn<HttpRequest> passOn(HttpRequest request) { return {std::move(request)}; }
inline PassOn<HttpResponse> passOn(HttpResponse response) { return {std::move(response)}; }
inline PassOn<HttpError> passOn(HttpError error) { return {std::move(error)}; }
inline Resolve resolve(HttpResponse response) { return {std::move(response)}; }
inline Reject reject(HttpError error) { return {std::move(error)}; }

// Each step passes its value on unless overridden. The client keeps its interceptors alive while
// one of their steps runs.
class Interceptor {
 public:
  virtual ~Interceptor() = default;
  [[nodiscard]] virtual QCoro::Task<RequestStep> onRequest(HttpRequest request, HttpClient client);
  [[nodiscard]] virtual QCoro::Task<ReplyStep> onReply(HttpResponse response, HttpClient client);
  [[nodiscard]] virtual QCoro::Task<ErrorStep> onError(HttpError error, HttpClient client);
};

}  // namespace corvel::platform::http
