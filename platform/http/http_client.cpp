#include "platform/http/http_client.h"

#include "platform/async/off_thread.h"
#include "platform/http/reply_end.h"

#include <QCoroFuture>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <coroutine>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace corvel::platform::http {

struct HttpClient::State {
  QPointer<QNetworkAccessManager> network;
  BaseOptions options;
  std::vector<std::shared_ptr<Interceptor>> interceptors;
};

namespace {

// A body this large is read on a worker thread: the window keeps answering while it is decoded.
constexpr qsizetype offThreadDecodeBytes = 256 * 1024;

QCoro::Task<nlohmann::json> decodeBodyOffTheWindow(QByteArray bytes) {
  if (bytes.size() < offThreadDecodeBytes) co_return decodeBody(bytes);
  QFuture<nlohmann::json> decoding = runOffThread([bytes] { return decodeBody(bytes); });
  // Awaited as a future without a result, which throws the decoder's exception again here; the
  // document is then moved out of the future, neither copied nor freed on this thread.
  co_await QFuture<void>(decoding);
  co_return decoding.takeResult();
}

// Deletes the reply once the send is over, unless its manager already did.
struct ReplyGuard {
  QPointer<QNetworkReply> reply;
  ~ReplyGuard() {
    if (reply) reply->deleteLater();
  }
};

// A request body that Qt cannot rewind. Qt's HTTP/1 channel sends a request again on a new
// connection when the old one drops before the reply, even when the server already took the
// request; with this body it fails with ContentReSendError instead, so a write reaches the server
// at most once. Sent unbuffered (DoNotBufferUploadDataAttribute, with its Content-Length), since
// Qt rewinds its own buffer of a body.
class SendOnceBody final : public QIODevice {
 public:
  SendOnceBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  qint64 bytesAvailable() const override { return bytes_.size() - position_ + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 count = qMin(maxSize, bytes_.size() - position_);
    if (count <= 0) return -1;
    std::memcpy(data, bytes_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qint64 position_ = 0;
};

// Aborts a reply whose body grows past maxReplyBodyBytes, as announced or as it arrives.
class SizeWatch : public QObject {
 public:
  explicit SizeWatch(QNetworkReply* reply) : QObject(reply) {
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > maxReplyBodyBytes) stop(reply);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
      if (received > maxReplyBodyBytes) stop(reply);
    });
  }
  bool tooLarge() const { return tooLarge_; }

 private:
  void stop(QNetworkReply* reply) {
    if (std::exchange(tooLarge_, true)) return;
    reply->abort();
  }
  bool tooLarge_ = false;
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
  // A write whose connection dropped is never sent again (SendOnceBody): Qt reports that as a
  // body it could not send again.
  return (code >= QNetworkReply::ConnectionRefusedError && code <= QNetworkReply::UnknownProxyError) ||
         code == QNetworkReply::ContentReSendError;
}

HttpErrorType typeOfFailure(QNetworkReply::NetworkError code, bool certificateRejected) {
  switch (code) {
    case QNetworkReply::TimeoutError: return HttpErrorType::connectionTimeout;
    case QNetworkReply::OperationCanceledError: return HttpErrorType::cancelled;
    case QNetworkReply::SslHandshakeFailedError:
      return certificateRejected ? HttpErrorType::badCertificate : HttpErrorType::connectionError;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError: return HttpErrorType::unknown;
    default: break;
  }
  if (isTransportFailure(code)) return HttpErrorType::connectionError;
  return HttpErrorType::unknown;
}

HttpHeaders replyHeaders(const QNetworkReply& reply) {
  HttpHeaders headers;
  for (const auto& [name, value] : reply.rawHeaderPairs()) headers.add(name, value);
  return headers;
}

// The bytes of the body and their Content-Type (empty: the headers' own); none for a GET without
// body. Every other request carries a body, empty if need be, so that none is ever sent twice.
struct OutgoingBody {
  std::optional<QByteArray> bytes;
  QByteArray contentType;
};

OutgoingBody outgoingBody(const HttpRequest& request) {
  if (const MultipartForm* form = request.multipartBody()) {
    MultipartForm::Encoded encoded = form->encode();
    return {std::move(encoded.body), std::move(encoded.contentType)};
  }
  if (const nlohmann::json* json = request.jsonBody()) {
    return {QByteArray::fromStdString(json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), {}};
  }
  if (request.method == "GET" || request.method == "HEAD") return {};
  return {QByteArray(), {}};
}

QNetworkRequest networkRequest(const QUrl& url, const BaseOptions& options, const HttpRequest& request,
                               const OutgoingBody& body) {
  QNetworkRequest out(url);
  HttpHeaders headers = options.headers;
  headers.setAll(request.headers);
  // The multipart body brings its own Content-Type with the boundary.
  if (!body.contentType.isEmpty()) headers.set("Content-Type", body.contentType);
  for (const auto& [name, value] : headers.entries()) out.setRawHeader(name, value);
  // A redirect would carry the bearer header and the body to wherever the server points.
  out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  if (body.bytes) {
    out.setHeader(QNetworkRequest::ContentLengthHeader, body.bytes->size());
    out.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  }
  return out;
}

// One send over the network: the 2xx reply, or throws HttpError.
QCoro::Task<HttpResponse> transmit(QPointer<QNetworkAccessManager> network, BaseOptions options, QUrl url,
                                   HttpRequest request) {
  const HttpRequest kept = withoutCredentials(request);
  if (!network) {
    throw HttpError(HttpErrorType::unknown, kept, QStringLiteral("the HTTP client has no network manager"));
  }
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
    throw HttpError(HttpErrorType::unknown, kept, QStringLiteral("not a valid address: ") + url.toString());
  }
  const OutgoingBody body = outgoingBody(request);
  const QNetworkRequest out = networkRequest(url, options, request, body);

  QNetworkReply* reply = nullptr;
  if (body.bytes) {
    auto* device = new SendOnceBody(*body.bytes, nullptr);
    reply = network->sendCustomRequest(out, request.method, device);
    device->setParent(reply);
  } else {
    reply = network->sendCustomRequest(out, request.method);
  }
  ReplyGuard guard{reply};

  ConnectWatch* watch = options.connectTimeout.count() > 0 ? new ConnectWatch(reply, options.connectTimeout) : nullptr;
  const SizeWatch* size = new SizeWatch(reply);
  auto certificateRejected = std::make_shared<bool>(false);
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [certificateRejected] { *certificateRejected = true; });

  co_await ReplyEnd(reply);

  if (!guard.reply) {
    throw HttpError(HttpErrorType::cancelled, kept, QStringLiteral("the request was dropped with its network manager"));
  }
  const QNetworkReply::NetworkError code = reply->error();
  if (watch && watch->timedOut()) {
    throw HttpError(
        HttpErrorType::connectionTimeout, kept,
        QStringLiteral("no connection to %1 within %2 ms").arg(url.host()).arg(options.connectTimeout.count()),
        std::nullopt, code);
  }
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
  const QString target = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
  const QByteArray bytes = size->tooLarge() ? QByteArray() : reply->readAll();
  if (size->tooLarge() || bytes.size() > maxReplyBodyBytes) {
    throw HttpError(HttpErrorType::badReply, kept,
                    QStringLiteral("the reply to %1 is larger than %2 bytes").arg(target).arg(maxReplyBodyBytes),
                    HttpResponse{status, replyHeaders(*reply), nullptr, kept}, code);
  }
  // Qt rewinds the body of a request answered 307 or 308 even when it follows no redirect: with a
  // body that cannot be rewound that is ContentReSendError, yet the reply did arrive.
  const bool answered = code == QNetworkReply::ContentReSendError || !isTransportFailure(code);
  if (status > 0 && answered && code != QNetworkReply::ProtocolFailure) {
    HttpResponse response{status, replyHeaders(*reply), nullptr, kept};
    const bool success = status >= 200 && status < 300;
    if (success && request.undecodedBody) {
      response.bytes = bytes;
      co_return response;
    }
    try {
      response.body = co_await decodeBodyOffTheWindow(bytes);
    } catch (const UndecodableBody& error) {
      throw undecodableReply(std::move(response), error, code);
    }
    if (success) co_return response;
    throw HttpError(HttpErrorType::badReply, kept,
                    QStringLiteral("the server answered %1 to %2").arg(status).arg(target), std::move(response), code);
  }
  throw HttpError(typeOfFailure(code, *certificateRejected), kept, reply->errorString(), std::nullopt, code);
}

HttpError asHttpError(const std::exception& error, const HttpRequest& request) {
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) return *http;
  return HttpError(HttpErrorType::unknown, withoutCredentials(request), QString::fromUtf8(error.what()));
}

HttpError unknownFailure(const HttpRequest& request) {
  return HttpError(HttpErrorType::unknown, withoutCredentials(request), QStringLiteral("an unknown failure"));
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
  const HttpRequest request = response.request;
  try {
    ReplyStep step = co_await interceptor->onReply(std::move(response), client);
    co_return step;
  } catch (const std::exception& error) {
    co_return reject(asHttpError(error, request));
  } catch (...) {
    co_return reject(unknownFailure(request));
  }
}

QCoro::Task<ErrorStep> errorStep(std::shared_ptr<Interceptor> interceptor, HttpError failure, HttpClient client) {
  const HttpRequest request = failure.request();
  try {
    ErrorStep step = co_await interceptor->onError(std::move(failure), client);
    co_return step;
  } catch (const std::exception& error) {
    co_return reject(asHttpError(error, request));
  } catch (...) {
    co_return reject(unknownFailure(request));
  }
}

}  // namespace

HttpClient::HttpClient(QNetworkAccessManager* network, BaseOptions options)
    : state_(std::make_shared<State>(State{network, std::move(options), {}})) {}

const BaseOptions& HttpClient::options() const { return state_->options; }

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
  if (interceptor) state_->interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::urlFor(const HttpRequest& request) const {
  QUrl url(joinUrl(state_->options.baseUrl, request.path), QUrl::TolerantMode);
  if (!request.query.isEmpty()) url.setQuery(encodeQuery(request.query), QUrl::StrictMode);
  return url;
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) const { return run(state_, std::move(request)); }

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
      // Each step gets the reply (and below, the failure) moved: a large body is never copied.
      ReplyStep step = co_await replyStep(interceptor, std::move(*response), client);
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

  // Without its network manager the client is gone with whatever owned it: its interceptors may
  // belong to what is gone too, so the failure goes to the caller as it is.
  if (!state->network) throw *failure;
  for (const std::shared_ptr<Interceptor>& interceptor : interceptors) {
    ErrorStep step = co_await errorStep(interceptor, std::move(*failure), client);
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
