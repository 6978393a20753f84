#pragma once
// A small HTTP client over one long-lived QNetworkAccessManager: base options (base URL, default
// headers, connect time-out), per-request options (HttpRequest), an interceptor chain
// (interceptor.h), JSON bodies both ways and multipart forms.
//
// Replies are decoded with decodeBody; a reply whose status is not 2xx fails with an HttpError of
// type badReply that carries it, and so does one whose body is larger than maxReplyBodyBytes, nests
// too deep or cannot be decoded (a request that asks for its body undecoded gets a 2xx body as it
// came, and reads and checks it itself). Redirects are never followed: a 3xx is a bad reply. A request
// other than GET is sent at most once: when its connection drops, it fails with connectionError
// rather than go out again. The "Authorization" header goes out with the request only: the request
// kept in replies and errors no longer has it. A request whose network manager is destroyed fails
// with cancelled. TLS verification is never relaxed: the trust comes from the process's default TLS
// configuration (platform/net/tls_trust.h).
//
// The client is a cheap handle: copies share the network manager, the options and the
// interceptors, and a request in flight keeps them alive.

#include "platform/http/http_error.h"
#include "platform/http/http_headers.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"
#include "platform/http/interceptor.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace corvel::platform::http {

struct BaseOptions {
  QString baseUrl;      // "https://host[:port][/prefix]"; request paths are appended to it
  HttpHeaders headers;  // sent with every request unless the request sets the same name
  // How long a request may wait for its connection, counted from the send until the connection is
  // up (waiting for a free connection, name lookup, TCP and TLS handshake); the transfer itself is
  // not limited. Zero or less: no limit.
  std::chrono::milliseconds connectTimeout{0};
};

class HttpClient {
 public:
  HttpClient(QNetworkAccessManager* network, BaseOptions options);

  const BaseOptions& options() const;
  // Adds an interceptor at the end of the chain; requests that started before keep the chain
  // they started with.
  void addInterceptor(std::shared_ptr<Interceptor> interceptor);

  // Runs the request through the interceptors and the network; the reply, or an HttpError.
  [[nodiscard]] QCoro::Task<HttpResponse> fetch(HttpRequest request) const;

  [[nodiscard]] QCoro::Task<HttpResponse> get(const QString& path, QueryItems query = {}) const;
  [[nodiscard]] QCoro::Task<HttpResponse> post(const QString& path, RequestBody body = {}, QueryItems query = {}) const;
  [[nodiscard]] QCoro::Task<HttpResponse> patch(const QString& path, RequestBody body = {}) const;
  // DELETE.
  [[nodiscard]] QCoro::Task<HttpResponse> del(const QString& path, RequestBody body = {}) const;

  // The address the request goes to: base URL, path and the percent-encoded query.
  QUrl urlFor(const HttpRequest& request) const;

 private:
  struct State;
  explicit HttpClient(std::shared_ptr<State> state) : state_(std::move(state)) {}
  [[nodiscard]] static QCoro::Task<HttpResponse> run(std::shared_ptr<State> state, HttpRequest request);

  std::shared_ptr<State> state_;
};

}  // namespace corvel::platform::http
