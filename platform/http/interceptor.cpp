/*
 * The default steps hand each request, reply or error on unchanged and leave the client unused, so
 * an interceptor overrides only the steps it needs.
 */
#include "platform/http/interceptor.h"

#include "platform/http/http_client.h"

namespace corvel::platform::http {

QCoro::Task<RequestStep> Interceptor::onRequest(HttpRequest request, HttpClient client) {
  co_return passOn(std::move(request));
}

QCoro::Task<ReplyStep> Interceptor::onReply(HttpResponse response, HttpClient client) {
  co_return passOn(std::move(response));
}

QCoro::Task<ErrorStep> Interceptor::onError(HttpError error, HttpClient client) { co_return passOn(std::move(error)); }

}  // namespace corvel::platform::http
