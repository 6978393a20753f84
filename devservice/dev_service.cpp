/*
 * Runs an HTTPS and websocket server inside the process, answering from handlers registered per
 * method and path. TlsServer accepts a connection and starts TLS, and an HttpConnection is made
 * for each socket. Plain requests are answered in handleRequest, where queued replies and dropped
 * replies can take the place of the normal outcome. For a websocket, handleHandshake decides
 * whether to refuse, adoptSocket passes the TLS socket to the QWebSocketServer, and takeWebSockets
 * joins the result with its original request. Handlers share state_, and documents left behind by
 * their changes are released only when the handler call ends.
 */
#include "devservice/dev_service.h"

#include "devservice/http_connection.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace corvel::devservice {
namespace {

// Accepts TCP connections and starts the server side of TLS on each.
class TlsServer : public QTcpServer {
 public:
  TlsServer(QSslConfiguration configuration, std::function<void(QSslSocket*)> onSocket, QObject* parent)
      : QTcpServer(parent), configuration_(std::move(configuration)), onSocket_(std::move(onSocket)) {}

  // While holding, new connections are accepted at TCP level but get no TLS answer, so clients
  // wait in the handshake. Letting go closes the held connections instead of resuming them; a
  // client has to connect again. Connections taken before the hold are not affected.
  void setHold(bool hold) {
    hold_ = hold;
    if (!hold) qDeleteAll(std::exchange(held_, {}));
  }

 protected:
  // Overrides the default handling, so sockets do not enter QTcpServer's own pending queue and go
  // straight to onSocket_.
  void incomingConnection(qintptr descriptor) override {
    if (hold_) {
      auto* held = new QTcpSocket(this);
      if (held->setSocketDescriptor(descriptor)) {
        held_.append(held);
      } else {
        delete held;
      }
      return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    // The order matters: the certificate must be set before encryption starts, and onSocket_ runs
    // before it too, so that its receiver is attached before the handshake can emit a signal.
    socket->setSslConfiguration(configuration_);
    onSocket_(socket);
    socket->startServerEncryption();
  }

 private:
  QSslConfiguration configuration_;
  std::function<void(QSslSocket*)> onSocket_;
  bool hold_ = false;
  QList<QTcpSocket*> held_;
};

// Lets the state go of the documents left behind by changes once a handler is done.
struct LeftBehindRelease {
  ServiceState& state;
  // Being a destructor, this runs on each way out of the function that holds it, early returns and
  // exceptions included.
  ~LeftBehindRelease() { state.releaseLeftBehind(); }
};

// Reads both files before any socket is opened and throws DevServiceError naming the file at
// fault, so a bad certificate or key shows in listen and not at the first handshake.
QSslConfiguration serverConfiguration(const QString& certFile, const QString& keyFile) {
  const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
  if (chain.isEmpty() || chain.first().isNull()) {
    throw DevServiceError(QString("no PEM certificate in " + certFile).toStdString());
  }
  QFile file(keyFile);
  if (!file.open(QIODevice::ReadOnly)) {
    throw DevServiceError(QString("cannot read the key file " + keyFile + ": " + file.errorString()).toStdString());
  }
  const QByteArray pem = file.readAll();
  // QSslKey has to be told the algorithm, so the same PEM text is tried as RSA and then as EC.
  QSslKey key(pem, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
  if (key.isNull()) key = QSslKey(pem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  if (key.isNull()) throw DevServiceError(QString("no PEM private key in " + keyFile).toStdString());

  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificateChain(chain);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients bring no certificate
  // Only HTTP/1.1 is offered in the TLS negotiation, so a client that also supports HTTP/2 does
  // not settle on it here.
  configuration.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
  return configuration;
}

// Address and port come from the server itself, so a port of 0 passed to listen shows up as the
// one the system chose. Empty until the server listens.
QString baseUrl(const char* scheme, const QTcpServer* server) {
  if (!server || !server->isListening()) return {};
  QUrl url;
  url.setScheme(QString::fromLatin1(scheme));
  url.setHost(server->serverAddress().toString());
  url.setPort(server->serverPort());
  return url.toString();
}

}  // namespace

// The websocket server works in non-secure mode because the sockets that adoptSocket hands it have
// already been through TLS.
DevService::DevService(ServiceState state, QObject* parent)
    : QObject(parent),
      state_(std::move(state)),
      webSockets_(new QWebSocketServer(QStringLiteral("corvel-devservice"), QWebSocketServer::NonSecureMode, this)) {
  workers_.setMaxThreadCount(2);
  workers_.setObjectName(QString::fromLatin1(workerThreadName));  // its threads take the name
  connect(webSockets_, &QWebSocketServer::newConnection, this, &DevService::takeWebSockets);
}

// Everything is deleted here by hand rather than left to QObject's clean-up of children, which
// would run after the members are gone. The list is emptied before its sockets are deleted, so a
// disconnected signal on the way cannot change the list being walked.
DevService::~DevService() {
  // Sockets first: a websocket closing down still writes to its TLS socket.
  qDeleteAll(std::exchange(sockets_, {}));
  for (HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly)) delete connection;
  delete webSockets_;
  // Last, because adopted TLS sockets are its children, and their destroyed handlers still reach
  // into handshakes_.
  delete server_;
}

// Works once per service. server_ is set only after the port is bound, so a failed attempt leaves
// the service as it was and listen can be called again.
void DevService::listen(const QString& certFile, const QString& keyFile, quint16 port, const QHostAddress& address) {
  if (server_) throw DevServiceError("the stand-in is already listening");
  auto* server = new TlsServer(
      serverConfiguration(certFile, keyFile), [this](QSslSocket* socket) { new HttpConnection(socket, this); }, this);
  if (!server->listen(address, port)) {
    const QString reason = server->errorString();
    delete server;
    throw DevServiceError(
        QString("cannot listen on " + address.toString() + ":" + QString::number(port) + ": " + reason).toStdString());
  }
  // A hold may have been asked for before there was a server. No connection slips past in between,
  // as incomingConnection runs from the event loop.
  server->setHold(holdHandshakes_);
  server_ = server;
  Q_EMIT listening();
}

void DevService::holdHandshakes(bool hold) {
  holdHandshakes_ = hold;
  // The cast holds because listen is the only place that sets server_, and it stores a TlsServer.
  if (auto* server = static_cast<TlsServer*>(server_)) server->setHold(hold);
}

// Replies for the same method and exact path add up and are used one per request, ahead of any
// route.
void DevService::queueReplies(const QByteArray& method, const QString& path, QList<Reply> replies) {
  queued_[qMakePair(method, path)].append(std::move(replies));
}

// A new count replaces the old one instead of adding to it; zero or less cancels the drops.
void DevService::dropAfterProcessing(const QByteArray& method, const QString& path, int count) {
  if (count > 0) {
    dropsAfterProcessing_.insert(qMakePair(method, path), count);
  } else {
    dropsAfterProcessing_.remove(qMakePair(method, path));
  }
}

quint16 DevService::port() const { return server_ ? server_->serverPort() : 0; }

QString DevService::apiBaseUrl() const { return baseUrl("https", server_); }

QString DevService::wsBaseUrl() const { return baseUrl("wss", server_); }

void DevService::route(const QByteArray& method, const QString& pattern, Handler handler) {
  // The reply goes out before the wrapper returns, and an exception from the handler passes
  // through to the catch blocks in handleRequest.
  routeAsync(method, pattern, [handler = std::move(handler)](const Request& request, Responder responder) {
    responder.send(handler(request));
  });
}

void DevService::routeAsync(const QByteArray& method, const QString& pattern, AsyncHandler handler) {
  routes_.add(method, pattern, std::move(handler));
}

void DevService::socketRoute(const QString& pattern, SocketHandler handler) {
  // Without a handler each handshake on the pattern is accepted.
  if (!handler) handler = [](const Request&) { return Handshake::accept(); };
  socketRoutes_.add("GET", pattern, std::move(handler));
}

// Matches the literal path, not a route pattern. Websocket handshakes are found here as well,
// since handleHandshake records them too.
QList<Request> DevService::requestsTo(const QByteArray& method, const QString& path) const {
  QList<Request> found;
  for (const Request& request : requests_) {
    if (request.method == method && request.path == path) found.append(request);
  }
  return found;
}

// An empty path means all paths. The isOpen test leaves out sockets that are closing but not yet
// removed from the list.
QList<ServerSocket*> DevService::sockets(const QString& path) const {
  QList<ServerSocket*> open;
  for (ServerSocket* socket : sockets_) {
    if (socket->isOpen() && (path.isEmpty() || socket->request().path == path)) open.append(socket);
  }
  return open;
}

void DevService::record(const Request& request) {
  // Appended before the signal, so a slot that calls requestsTo already finds this request.
  requests_.append(request);
  Q_EMIT requestReceived(request);
}

void DevService::handleRequest(Request request, Responder responder) {
  // What the handler read before a change may lie in a document that the change left behind.
  const LeftBehindRelease release{state_};
  // Requests turned away at this point are not recorded and use up neither queued replies nor
  // drops.
  if (!serving_) {
    // Closing down: no handler runs, and the connection closes in place of a reply.
    responder.dropsReply_ = true;
    responder.send(Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("The service is closing")));
    return;
  }
  auto found = routes_.find(request.method, request.path);
  if (found) request.params = found->params;
  record(request);
  const auto drops = dropsAfterProcessing_.find(qMakePair(request.method, request.path));
  if (drops != dropsAfterProcessing_.end()) {
    // Processing goes on as usual and the changes a handler makes remain; only the reply is lost.
    // A count of 2 drops two replies, and the entry is erased with the second.
    responder.dropsReply_ = true;
    if (--drops.value() <= 0) dropsAfterProcessing_.erase(drops);
  }
  const auto queued = queued_.find(qMakePair(request.method, request.path));
  // A queued reply wins over the route, whose handler then does not run, and it also works for a
  // path that has no route.
  if (queued != queued_.end() && !queued->isEmpty()) {
    Reply reply = queued->takeFirst();
    if (queued->isEmpty()) queued_.erase(queued);
    responder.send(std::move(reply));
    return;
  }
  if (!found) {
    responder.send(
        Reply::error(404, QStringLiteral("NOT_FOUND"),
                     QStringLiteral("No route for %1 %2").arg(QString::fromLatin1(request.method), request.path)));
    return;
  }
  try {
    // The responder is passed as a copy, so the catch blocks can still answer. They cover only
    // what is thrown during this call, not what an asynchronous handler does later.
    found->handler(request, responder);
  } catch (const nlohmann::json::exception& error) {
    responder.send(Reply::error(400, QStringLiteral("BAD_REQUEST"), QString::fromUtf8(error.what())));
  } catch (const std::exception& error) {
    responder.send(Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QString::fromUtf8(error.what())));
  }
}

// An empty result means the handshake may go ahead; otherwise the reply is the refusal. The path
// parameters are written into the caller's request. Queued replies and drops do not apply to
// handshakes.
std::optional<Reply> DevService::handleHandshake(Request& request) {
  const LeftBehindRelease release{state_};
  auto found = request.method == "GET" ? socketRoutes_.find("GET", request.path) : std::nullopt;
  if (found) request.params = found->params;
  record(request);
  if (!found) return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No socket at ") + request.path);
  try {
    return found->handler(request).refusal;
  } catch (const std::exception& error) {
    return Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QString::fromUtf8(error.what()));
  }
}

void DevService::adoptSocket(QSslSocket* socket, const Request& request) {
  // The TLS server stays the socket's parent; the websocket server deletes it once it closes.
  socket->setParent(server_);
  const quint16 port = socket->peerPort();
  // Stored before handleConnection, because takeWebSockets gets only a QWebSocket and finds the
  // original request again by the peer port.
  handshakes_.insert(port, {socket, request});
  connect(socket, &QObject::destroyed, this, [this, port](QObject* gone) {
    const auto it = handshakes_.constFind(port);
    // The port may meanwhile belong to a newer connection, so the entry is erased only if it still
    // names this socket. The pointer is compared, not used, as the object is already being
    // destroyed.
    if (it != handshakes_.constEnd() && it->first == gone) handshakes_.erase(it);
  });
  webSockets_->handleConnection(socket);
}

void DevService::takeWebSockets() {
  while (QWebSocket* webSocket = webSockets_->nextPendingConnection()) {
    // take removes the entry along with reading it, so the handshake does not stay in the table
    // while the websocket lives.
    auto* socket = new ServerSocket(webSocket, handshakes_.take(webSocket->peerPort()).second, this);
    sockets_.append(socket);
    connect(socket, &ServerSocket::disconnected, this, [this, socket] {
      sockets_.removeOne(socket);
      // Deleted later because this runs inside the socket's own signal.
      socket->deleteLater();
    });
    // Sent once the socket is in the list, so a slot can reach it through sockets().
    Q_EMIT socketConnected(socket);
  }
}

}  // namespace corvel::devservice
