#include "platform/http/http_client.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QCoroNetworkReply>
#include <vector>

namespace corvel::platform::http {

struct HttpClient::State {
  QPointer<QNetworkAccessManager> network;
  BaseOptions options;
  std::vector<std::shared_ptr<Interceptor>> interceptors;
};

namespace {

// Deletes the reply once the send is over, unless its manager already did.
struct ReplyGuard {
  QPointer<QNetworkReply> reply;
  ~ReplyGuard() {
    if (reply) reply->deleteLater();
  }
};

// Qt has no connect-only time-out: this one runs from the send until the reply's connection is up
// (TLS handshake done, or the request written to the socket), so it covers waiting for a free
// connection, the name lookup and the TCP and TLS handshakes, and nothing after. Once up it is
// disarmed for good, so a slow answer never counts.
class ConnectWatch : public QObject {
 public:
  ConnectWatch(QNetworkReply* reply, std::chrono::milliseconds limit) : QObject(reply) {
    timer_.setSingleShot(true);
    for (auto signal : {&QNetworkReply::encrypted, &QNetworkReply::requestSent, &QNetworkReply::metaDataChanged}) {
      connect(reply, signal, this, &ConnectWatch::markConnected);
    }
    connect(&timer_, &QTimer::timeout, this, [this, reply] {
      timedOut_ = true;
      reply->abort();
    });
    timer_.start(limit);
  }

  bool timedOut() const { return timedOut_; }

 private:
  void markConnected() { timer_.stop(); }

  QTimer timer_;
  bool timedOut_ = false;
};

QString joinUrl(const QString& base, const QString& path) {
  QString left = base;
  while (left.endsWith(QLatin1Char('/'))) left.chop(1);
  if (path.isEmpty()) return left;
  if (path.startsWith(QLatin1Char('/'))) return left + path;
  return left + QLatin1Char('/') + path;
}

// Every character that is not unreserved is percent-encoded, so "&", "=", "+" and "#" in a value
// stay part of it.
QString encodeQuery(const QueryItems& query) {
  QByteArray out;
  for (const auto& [name, value] : query) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return QString::fromLatin1(out);
}

bool isTransportFailure(QNetworkReply::NetworkError code) {
  return code >= QNetworkReply::ConnectionRefusedError && code <= QNetworkReply::UnknownProxyError;
}

HttpErrorType typeOfFailure(QNetworkReply::NetworkError code, bool certificateRejected) {
  switch (code) {
    case QNetworkReply::TimeoutError:
      return HttpErrorType::connectionTimeout;
    case QNetworkReply::OperationCanceledError:
      return HttpErrorType::cancelled;
    case QNetworkReply::SslHandshakeFailedError:
      return certificateRejected ? HttpErrorType::badCertificate : HttpErrorType::connectionError;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      return HttpErrorType::unknown;
    default:
      break;
  }
  if (isTransportFailure(code)) return HttpErrorType::connectionError;
  return HttpErrorType::unknown;
}

HttpHeaders replyHeaders(const QNetworkReply& reply) {
  HttpHeaders headers;
  for (const auto& [name, value] : reply.rawHeaderPairs()) headers.add(name, value);
  return headers;
}

QNetworkRequest networkRequest(const QUrl& url, const BaseOptions& options, const HttpRequest& request) {
  QNetworkRequest out(url);
  HttpHeaders headers = options.headers;
  headers.setAll(request.headers);
  // The multipart body brings its own Content-Type with the boundary.
  if (request.hasMultipartBody()) headers.remove("Content-Type");
  for (const auto& [name, value] : headers.entries()) out.setRawHeader(name, value);
  return out;
}

// One send over the network: the 2xx reply, or throws HttpError.
QCoro::Task<HttpResponse> transmit(QPointer<QNetworkAccessManager> network, BaseOptions options, QUrl url,
                                   HttpRequest request) {
  if (!network) {
    throw HttpError(HttpErrorType::unknown, request, QStringLiteral("the HTTP client has no network manager"));
  }
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
    throw HttpError(HttpErrorType::unknown, request, QStringLiteral("not a valid address: ") + url.toString());
  }
  const QNetworkRequest out = networkRequest(url, options, request);

  QNetworkReply* reply = nullptr;
  if (const MultipartForm* form = request.multipartBody()) {
    QHttpMultiPart* multi = form->build();
    reply = network->sendCustomRequest(out, request.method, multi);
    multi->setParent(reply);
  } else if (const nlohmann::json* json = request.jsonBody()) {
    const std::string text = json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    reply = network->sendCustomRequest(out, request.method, QByteArray::fromStdString(text));
  } else {
    reply = network->sendCustomRequest(out, request.method);
  }
  ReplyGuard guard{reply};

  ConnectWatch* watch = options.connectTimeout.count() > 0 ? new ConnectWatch(reply, options.connectTimeout) : nullptr;
  auto certificateRejected = std::make_shared<bool>(false);
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [certificateRejected] { *certificateRejected = true; });

  co_await reply;

  if (!guard.reply) {
    throw HttpError(HttpErrorType::cancelled, request, QStringLiteral("the request was dropped"));
  }
  const QNetworkReply::NetworkError code = reply->error();
  if (watch && watch->timedOut()) {
    throw HttpError(HttpErrorType::connectionTimeout, request,
                    QStringLiteral("no connection to %1 within %2 ms").arg(url.host()).arg(options.connectTimeout.count()),
                    std::nullopt, code);
  }
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
  if (status > 0 && !isTransportFailure(code) && code != QNetworkReply::ProtocolFailure) {
    HttpResponse response{status, replyHeaders(*reply), decodeBody(reply->readAll()), request};
    if (status >= 200 && status < 300) co_return response;
    throw HttpError(HttpErrorType::badReply, request,
                    QStringLiteral("the server answered %1 to %2 %3")
                        .arg(status)
                        .arg(QString::fromLatin1(request.method), request.path),
                    std::move(response), code);
  }
  throw HttpError(typeOfFailure(code, *certificateRejected), request, reply->errorString(), std::nullopt, code);
}

HttpError asHttpError(const std::exception& error, const HttpRequest& request) {
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) return *http;
  return HttpError(HttpErrorType::unknown, request, QString::fromUtf8(error.what()));
}

HttpError unknownFailure(const HttpRequest& request) {
  return HttpError(HttpErrorType::unknown, request, QStringLiteral("an unknown failure"));
}

QCoro::Task<RequestStep> requestStep(std::shared_ptr<Interceptor> interceptor, HttpRequest request, HttpClient client) {
  try {
    RequestStep step = co_await interceptor->onRequest(request, client);
    co_return step;
  } catch (const std::exception& error) {
    co_return reject(asHttpError(error, request));
  } catch (...) {
    co_return reject(unknownFailure(request));
  }
}

QCoro::Task<ReplyStep> replyStep(std::shared_ptr<Interceptor> interceptor, HttpResponse response, HttpClient client) {
  try {
    ReplyStep step = co_await interceptor->onReply(response, client);
    co_return step;
  } catch (const std::exception& error) {
    co_return reject(asHttpError(error, response.request));
  } catch (...) {
    co_return reject(unknownFailure(response.request));
  }
}

QCoro::Task<ErrorStep> errorStep(std::shared_ptr<Interceptor> interceptor, HttpError failure, HttpClient client) {
  try {
    ErrorStep step = co_await interceptor->onError(failure, client);
    co_return step;
  } catch (const std::exception& error) {
    co_return reject(asHttpError(error, failure.request()));
  } catch (...) {
    co_return reject(unknownFailure(failure.request()));
  }
}

}  // namespace

HttpClient::HttpClient(QNetworkAccessManager* network, BaseOptions options)
    : state_(std::make_shared<State>(State{network, std::move(options), {}})) {}

const BaseOptions& HttpClient::options() const {
  return state_->options;
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
  if (interceptor) state_->interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::urlFor(const HttpRequest& request) const {
  QUrl url(joinUrl(state_->options.baseUrl, request.path), QUrl::TolerantMode);
  if (!request.query.isEmpty()) url.setQuery(encodeQuery(request.query), QUrl::StrictMode);
  return url;
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) const {
  return run(state_, std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, QueryItems query) const {
  HttpRequest request;
  request.method = QByteArrayLiteral("GET");
  request.path = path;
  request.query = std::move(query);
  return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, RequestBody body, QueryItems query) const {
  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = path;
  request.query = std::move(query);
  request.body = std::move(body);
  return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, RequestBody body) const {
  HttpRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = path;
  request.body = std::move(body);
  return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::del(const QString& path, RequestBody body) const {
  HttpRequest request;
  request.method = QByteArrayLiteral("DELETE");
  request.path = path;
  request.body = std::move(body);
  return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::run(std::shared_ptr<State> state, HttpRequest request) {
  const std::vector<std::shared_ptr<Interceptor>> interceptors = state->interceptors;
  const HttpClient client(state);

  for (const std::shared_ptr<Interceptor>& interceptor : interceptors) {
    RequestStep step = co_await requestStep(interceptor, request, client);
    if (auto* next = std::get_if<PassOn<HttpRequest>>(&step)) {
      request = std::move(next->value);
    } else if (auto* done = std::get_if<Resolve>(&step)) {
      co_return std::move(done->response);
    } else {
      throw std::get<Reject>(step).error;
    }
  }

  std::optional<HttpResponse> response;
  std::optional<HttpError> failure;
  try {
    HttpResponse sent = co_await transmit(state->network, state->options, client.urlFor(request), request);
    response = std::move(sent);
  } catch (const std::exception& error) {
    failure = asHttpError(error, request);
  } catch (...) {
    failure = unknownFailure(request);
  }

  if (response) {
    for (const std::shared_ptr<Interceptor>& interceptor : interceptors) {
      ReplyStep step = co_await replyStep(interceptor, *response, client);
      if (auto* next = std::get_if<PassOn<HttpResponse>>(&step)) {
        response = std::move(next->value);
      } else if (auto* done = std::get_if<Resolve>(&step)) {
        co_return std::move(done->response);
      } else {
        throw std::get<Reject>(step).error;
      }
    }
    co_return std::move(*response);
  }

  for (const std::shared_ptr<Interceptor>& interceptor : interceptors) {
    ErrorStep step = co_await errorStep(interceptor, *failure, client);
    if (auto* next = std::get_if<PassOn<HttpError>>(&step)) {
      failure = std::move(next->value);
    } else if (auto* done = std::get_if<Resolve>(&step)) {
      co_return std::move(done->response);
    } else {
      throw std::get<Reject>(step).error;
    }
  }
  throw *failure;
}

}  // namespace corvel::platform::http
