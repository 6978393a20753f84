#pragma once
// The one way the app opens a websocket: the store socket, the desk socket and the support socket
// all go through openWebSocket. The URL never holds a token: the token travels on its own and
// goes out as "Authorization: Bearer …", after the tunnel headers that the URL's host needs. TLS
// starts from the process's default configuration (the CA setting adds to it); SSL errors are
// never ignored.

#include "platform/async/scheduler.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QWebSocket;

namespace corvel {

// How long the opening handshake (TCP, TLS and the upgrade) may take. A handshake that runs out of
// time ends as a close without a close code.
inline constexpr std::chrono::milliseconds webSocketHandshakeLimit{15000};

// Why a websocket failed: the connection could not start, the handshake was refused or broke off,
// or the open connection broke. A refused upgrade carries the HTTP status the server answered.
class WebSocketFailure : public std::runtime_error {
 public:
  WebSocketFailure(QAbstractSocket::SocketError kind, const QString& message, bool duringHandshake);

  QAbstractSocket::SocketError kind() const { return kind_; }
  // The name of the kind ("ConnectionRefusedError", …) for debug lines.
  QString kindName() const;
  QString message() const { return QString::fromUtf8(what()); }
  bool duringHandshake() const { return duringHandshake_; }
  // The status of a refused upgrade; none when the server never answered with one.
  std::optional<int> httpStatus() const { return httpStatus_; }

 private:
  QAbstractSocket::SocketError kind_;
  bool duringHandshake_;
  std::optional<int> httpStatus_;
};

// The close codes the service ends its sockets with: the token expired, access is forbidden.
inline constexpr int tokenExpiredCloseCode = 4001;
inline constexpr int forbiddenCloseCode = 4003;

// The three digits after "HTTP status code: " (any letter case) in a socket error's text, which is
// how the socket library reports the status of a refused upgrade; none when the text has none.
std::optional<int> handshakeHttpStatus(const QString& errorText);
// A handshake refused with HTTP 401 or 403: the token was not accepted.
bool isAuthHandshakeFailure(const WebSocketFailure& failure);
// " (HTTP 401)" for a failure that carries a status; empty otherwise.
QString handshakeStatusSuffix(const WebSocketFailure& failure);
// The debug line of a failure during the handshake; nothing for other failures.
void logHandshakeFailure(const WebSocketFailure& failure);

class WebSocketChannel;

// Closes a dropped channel at once and destroys it once control is back in the event loop: a
// channel may be dropped from inside one of its own signals.
struct DeleteChannelLater {
  void operator()(WebSocketChannel* channel) const;
};
using WebSocketChannelPtr = std::unique_ptr<WebSocketChannel, DeleteChannelLater>;

struct WebSocketOptions {
  // Where the handshake limit runs; Qt's timers when none is given.
  platform::Scheduler* scheduler = nullptr;
  std::chrono::milliseconds handshakeLimit = webSocketHandshakeLimit;
  // The tunnelling service's host suffixes; the default ones when none are given.
  std::optional<QStringList> tunnelHostSuffixes;
};

// Opens a websocket to url (without a token) and sends token, when given and not empty, as the
// bearer token. The handshake completes later (opened) or fails (failed, closed). Throws
// WebSocketFailure at once when the connection cannot start (a URL that is not ws:// or wss://).
WebSocketChannelPtr openWebSocket(const QUrl& url, const std::optional<QString>& token,
                                  const WebSocketOptions& options = {});

// One websocket as openWebSocket opened it. It reports its end once: failed (the handshake failed,
// or the open connection broke) or closed (with the peer's close code, none when the connection
// ended without one). After close() it reports nothing more.
class WebSocketChannel final : public QObject {
  Q_OBJECT

 public:
  ~WebSocketChannel() override;

  bool isOpen() const { return opened_ && !ended_; }
  // Closes the connection with the code; the channel reports nothing from here on.
  void close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal, const QString& reason = {});

 Q_SIGNALS:
  // The opening handshake completed.
  void opened();
  void textReceived(const QString& text);
  void binaryReceived(const QByteArray& data);
  void failed(const corvel::WebSocketFailure& failure);
  void closed(std::optional<int> closeCode);

 private:
  friend WebSocketChannelPtr openWebSocket(const QUrl&, const std::optional<QString>&, const WebSocketOptions&);

  WebSocketChannel(platform::Scheduler& scheduler, std::chrono::milliseconds handshakeLimit);
  void onConnected();
  void onError(QAbstractSocket::SocketError error);
  void onDisconnected();
  void onHandshakeTimeout();
  // Ends the channel: drops the connection and reports the end (once).
  void fail(const WebSocketFailure& failure);
  void finish(std::optional<int> closeCode);
  bool end();

  QWebSocket* socket_ = nullptr;
  platform::TimerHandle handshakeTimer_;
  // An error of the open connection, reported when the connection is gone.
  std::optional<WebSocketFailure> streamFailure_;
  bool opened_ = false;
  // The peer sent its close frame: the close code is the peer's.
  bool peerClosing_ = false;
  // close() was called here.
  bool closing_ = false;
  bool ended_ = false;
};

// The opener as the sockets take it, so that tests can bind its options.
using WebSocketOpener = std::function<WebSocketChannelPtr(const QUrl& url, const std::optional<QString>& token)>;

// What an opener gave: the channel, or the failure that kept it from starting (the opener's own
// failure as it is, any other error as a failure of the handshake with its description).
struct OpenedWebSocket {
  WebSocketChannelPtr channel;
  std::optional<WebSocketFailure> failure;
};
// Calls the opener; what it throws comes back as the failure.
OpenedWebSocket openThrough(const WebSocketOpener& opener, const QUrl& url, const std::optional<QString>& token);

}  // namespace corvel
