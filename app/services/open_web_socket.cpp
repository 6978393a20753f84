/*
 * Opens websockets and reduces the many signals of a Qt socket to one channel that reports a
 * single end. openWebSocket checks the URL, builds the request headers and starts the handshake;
 * after that the socket's signals and the handshake timer drive the channel. opened_ decides
 * whether an error ends the channel at once or waits for the disconnect, and ended_ is the gate
 * that silences whatever arrives after the end. Frames pass the size and nesting checks before a
 * reader sees them.
 */
#include "app/services/open_web_socket.h"

#include "app/services/web_socket_frame_bounds.h"

#include "app/core/log/debug_log.h"
#include "app/core/net/tunnel_headers.h"
#include "platform/async/uncaught_error.h"
#include "platform/http/http_response.h"
#include "platform/http/json_depth.h"

#include <QMetaEnum>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QWebSocket>

namespace corvel {

// The HTTP status is parsed out of the message text, so a failure carries one only if its message
// contains the library's wording.
WebSocketFailure::WebSocketFailure(QAbstractSocket::SocketError kind, const QString& message, bool duringHandshake)
    : std::runtime_error(message.toStdString()),
      kind_(kind),
      duringHandshake_(duringHandshake),
      httpStatus_(handshakeHttpStatus(message)) {}

QString WebSocketFailure::kindName() const {
  // valueToKey gives null for a number the enum does not name; the text then becomes, for example,
  // "SocketError(99)".
  const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(kind_);
  return name ? QString::fromLatin1(name) : QStringLiteral("SocketError(%1)").arg(static_cast<int>(kind_));
}

std::optional<int> handshakeHttpStatus(const QString& errorText) {
  static const QRegularExpression status(QStringLiteral("HTTP status code: (\\d{3})"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = status.match(errorText);
  if (!match.hasMatch()) return std::nullopt;
  // The group holds exactly three digits, so the conversion can neither fail nor overflow.
  return match.captured(1).toInt();
}

bool isAuthHandshakeFailure(const WebSocketFailure& failure) {
  // An empty optional equals no number, so a failure without a status gives false here.
  return failure.httpStatus() == 401 || failure.httpStatus() == 403;
}

QString handshakeStatusSuffix(const WebSocketFailure& failure) {
  if (!failure.httpStatus()) return {};
  return QStringLiteral(" (HTTP %1)").arg(*failure.httpStatus());
}

void logHandshakeFailure(const WebSocketFailure& failure) {
  if (!failure.duringHandshake()) return;
  debugLog("[ws] ", QStringLiteral("bắt tay hỏng: ") + failure.kindName() + handshakeStatusSuffix(failure) +
                        QStringLiteral(": ") + failure.message());
}

bool webSocketFrameWithinBounds(const QByteArray& utf8) {
  // Counts bytes, and a frame of exactly the limit passes. The size goes first so that the nesting
  // scan only runs over text of bounded length.
  if (utf8.size() > maxWebSocketFrameBytes) {
    debugLog("[ws] ", QStringLiteral("bỏ khung quá lớn: %1 byte").arg(utf8.size()));
    return false;
  }
  if (platform::http::jsonNestsDeeperThan(utf8, platform::http::maxReplyJsonDepth)) {
    debugLog("[ws] ", QStringLiteral("bỏ khung lồng quá sâu"));
    return false;
  }
  return true;
}

void DeleteChannelLater::operator()(WebSocketChannel* channel) const {
  if (!channel) return;
  // close() sets ended_ before the deletion is queued, so the channel emits nothing while it waits
  // for the event loop to destroy it.
  channel->close();
  channel->deleteLater();
}

WebSocketChannel::WebSocketChannel(platform::Scheduler& scheduler, std::chrono::milliseconds handshakeLimit)
    : socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)) {
  socket_->setSslConfiguration(QSslConfiguration::defaultConfiguration());
  connect(socket_, &QWebSocket::connected, this, &WebSocketChannel::onConnected);
  connect(socket_, &QWebSocket::disconnected, this, &WebSocketChannel::onDisconnected);
  connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &WebSocketChannel::onError);
  // close() sets closing_ before it touches the socket, so a close begun on this side is not taken
  // for the peer's.
  connect(socket_, &QWebSocket::aboutToClose, this, [this] {
    if (!closing_) peerClosing_ = true;
  });
  // Every frame of every socket passes here: what breaks the bounds never reaches a reader.
  connect(socket_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
    if (ended_) return;
    // A text of more UTF-16 units than the limit has at least as many bytes.
    if (text.size() > maxWebSocketFrameBytes) {
      debugLog("[ws] ", QStringLiteral("bỏ khung quá lớn: %1 ký tự").arg(text.size()));
      return;
    }
    // Fewer units than the limit can still be too many bytes: "ế" is one UTF-16 unit but three
    // bytes in UTF-8. Hence the second check on the encoded text.
    if (webSocketFrameWithinBounds(text.toUtf8())) Q_EMIT textReceived(text);
  });
  connect(socket_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& data) {
    if (!ended_ && webSocketFrameWithinBounds(data)) Q_EMIT binaryReceived(data);
  });
  handshakeTimer_ = scheduler.singleShot(handshakeLimit, [this] { onHandshakeTimeout(); });
}

WebSocketChannel::~WebSocketChannel() {
  ended_ = true;
  // The timer's callback captures a bare this and must not run once the channel is gone.
  handshakeTimer_.cancel();
}

void WebSocketChannel::close(QWebSocketProtocol::CloseCode code, const QString& reason) {
  if (ended_) return;
  // Set before the socket is touched: closing or aborting can raise disconnected, and
  // onDisconnected must then return without a report.
  ended_ = true;
  closing_ = true;
  handshakeTimer_.cancel();
  if (opened_) {
    socket_->close(code, reason);
  } else {
    // Before the handshake completes there is no websocket to carry a close frame, so the code and
    // reason are dropped.
    socket_->abort();
  }
}

void WebSocketChannel::onConnected() {
  if (ended_) return;
  handshakeTimer_.cancel();
  opened_ = true;
  Q_EMIT opened();
}

void WebSocketChannel::onError(QAbstractSocket::SocketError error) {
  if (ended_) return;
  // The library may report a refused upgrade twice; the first report ends the channel.
  if (!opened_) {
    fail(WebSocketFailure(error, socket_->errorString(), true));
    return;
  }
  // An open connection that breaks reports the error and then its end: wait for the end, which
  // may still carry the peer's close code.
  if (!streamFailure_) streamFailure_.emplace(error, socket_->errorString(), false);
}

void WebSocketChannel::onDisconnected() {
  if (ended_) return;
  // The peer's close frame outranks a stored error. An error followed by close code 1001 reports
  // closed(1001), an error alone reports failed, and a disconnect with neither reports closed
  // without a code.
  if (peerClosing_) {
    finish(static_cast<int>(socket_->closeCode()));
  } else if (streamFailure_) {
    fail(*streamFailure_);
  } else {
    finish(std::nullopt);
  }
}

void WebSocketChannel::onHandshakeTimeout() {
  if (ended_ || opened_) return;
  finish(std::nullopt);
}

// Returns true to the first caller only, which is what lets fail and finish emit one report
// between them. ended_ is set before abort() because abort can re-enter onDisconnected.
bool WebSocketChannel::end() {
  if (ended_) return false;
  ended_ = true;
  handshakeTimer_.cancel();
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
  return true;
}

void WebSocketChannel::fail(const WebSocketFailure& failure) {
  if (end()) Q_EMIT failed(failure);
}

void WebSocketChannel::finish(std::optional<int> closeCode) {
  if (end()) Q_EMIT closed(closeCode);
}

WebSocketChannelPtr openWebSocket(const QUrl& url, const std::optional<QString>& token,
                                  const WebSocketOptions& options) {
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("wss") && scheme != QLatin1String("ws"))) {
    throw WebSocketFailure(QAbstractSocket::UnsupportedSocketOperationError,
                           QStringLiteral("địa chỉ websocket không dùng được: ") + url.toDisplayString(), true);
  }
  QNetworkRequest request(url);
  const QString urlText = url.toString();
  const platform::http::HttpHeaders tunnel =
      options.tunnelHostSuffixes ? tunnelHeadersFor(urlText, *options.tunnelHostSuffixes) : tunnelHeadersFor(urlText);
  for (const auto& [name, value] : tunnel.entries()) request.setRawHeader(name, value);
  // setRawHeader replaces an earlier header of the same name, so the token is set after the tunnel
  // headers to have the last word.
  if (token && !token->isEmpty()) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

  platform::Scheduler& scheduler = options.scheduler ? *options.scheduler : platform::systemScheduler();
  // The constructor is private and the pointer has its own deleter, so make_unique does not fit.
  // Owning the channel before open() means an exception there still disposes of it.
  WebSocketChannelPtr channel(new WebSocketChannel(scheduler, options.handshakeLimit));
  channel->socket_->open(request);
  return channel;
}

OpenedWebSocket openThrough(const WebSocketOpener& opener, const QUrl& url, const std::optional<QString>& token) {
  try {
    return {opener(url, token), std::nullopt};
  } catch (const WebSocketFailure& failure) {
    return {nullptr, failure};
  } catch (...) {
    // Marked as a handshake failure so that logHandshakeFailure prints it instead of skipping it.
    return {nullptr, WebSocketFailure(QAbstractSocket::UnknownSocketError,
                                      platform::describeError(std::current_exception()), true)};
  }
}

}  // namespace corvel
