#pragma once
// The stand-in of the Corvel service: REST and websockets over TLS on loopback. Tests run it
// in-process and script it per case (routes, replies, delays, dropped connections, refused
// handshakes, close codes); the corvel_devservice program serves the demo seed with it.

#include "devservice/reply.h"
#include "devservice/request.h"
#include "devservice/route_table.h"
#include "devservice/server_socket.h"
#include "devservice/service_state.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <stdexcept>

class QSslSocket;
class QTcpServer;
class QWebSocketServer;

namespace corvel::devservice {

class HttpConnection;

// The name of the threads that write the service's large replies (as the system lists them, at
// most 15 characters), so that a process that runs the service in-process can tell its share.
inline constexpr char workerThreadName[] = "standin-worker";

class DevServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DevService : public QObject {
  Q_OBJECT
 public:
  // Answers at once.
  using Handler = std::function<Reply(const Request&)>;
  // Answers through the responder, now or later (or never: the request then hangs).
  using AsyncHandler = std::function<void(const Request&, Responder)>;
  // Accepts or refuses a websocket handshake.
  using SocketHandler = std::function<Handshake(const Request&)>;

  explicit DevService(ServiceState state = {}, QObject* parent = nullptr);
  ~DevService() override;

  // Serves TLS with the PEM certificate (chain) and private key on address:port (0 picks a
  // free port). Throws DevServiceError naming the file or the address on failure.
  void listen(const QString& certFile, const QString& keyFile, quint16 port = 0,
              const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
  quint16 port() const;
  QString apiBaseUrl() const;  // "https://127.0.0.1:PORT", no trailing slash
  QString wsBaseUrl() const;   // "wss://127.0.0.1:PORT"

  ServiceState& state() { return state_; }
  const ServiceState& state() const { return state_; }

  // Routes; the same method and pattern again replaces the handler (see RouteTable).
  void route(const QByteArray& method, const QString& pattern, Handler handler);
  void routeAsync(const QByteArray& method, const QString& pattern, AsyncHandler handler);
  // A websocket path; without a handler every handshake on it is accepted. A handshake on a
  // path without a socket route is refused with 404.
  void socketRoute(const QString& pattern, SocketHandler handler = {});

  // The next requests to method and path get these replies, in order, ahead of the route (or of
  // the 404 when there is none); then the route answers again. A scripted peer: "503, 503, then
  // the real answer".
  void queueReplies(const QByteArray& method, const QString& path, QList<Reply> replies);

  // The next count requests to method and path are handled as usual (route or queued reply, with
  // all they change), then their connection is closed in place of the reply: a server that did the
  // work and whose answer was lost. Replaces an earlier count; 0 ends it.
  void dropAfterProcessing(const QByteArray& method, const QString& path, int count = 1);

  // While held, new connections are accepted but their TLS handshake is never answered, as by a
  // server that does not come up. Releasing closes the connections held so far.
  void holdHandshakes(bool hold);

  // Every request received (handshakes included), oldest first.
  const QList<Request>& requests() const { return requests_; }
  QList<Request> requestsTo(const QByteArray& method, const QString& path) const;
  void clearRequests() { requests_.clear(); }
  // From now on no request reaches a handler: each closes its connection unanswered. For a client
  // that is closing down while requests are still on their way, whose handlers may read state that
  // has gone.
  void stopServing() { serving_ = false; }

  // The open websockets, oldest first; optionally only those whose request path equals path.
  QList<ServerSocket*> sockets(const QString& path = {}) const;

 Q_SIGNALS:
  void requestReceived(const corvel::devservice::Request& request);
  // A reply's last byte has gone to its socket (which encrypts and sends what it holds, at most a
  // few pieces): the request, when it had arrived whole and when that was, on the steady clock
  // in nanoseconds.
  void answerWritten(const corvel::devservice::Request& request, qint64 arrivedNs, qint64 writtenNs);
  // The service listens: its port, and so its base addresses, are known from now on.
  void listening();
  void socketConnected(corvel::devservice::ServerSocket* socket);

 private:
  friend class HttpConnection;
  void handleRequest(Request request, Responder responder);
  std::optional<Reply> handleHandshake(Request& request);
  void adoptSocket(QSslSocket* socket, const Request& request);
  void takeWebSockets();
  void record(const Request& request);
  // Where large replies are written out as text; its jobs hold their own documents or snapshots
  // of the state, never the state itself.
  QThreadPool* workers() { return &workers_; }

  ServiceState state_;
  QTcpServer* server_ = nullptr;
  QWebSocketServer* webSockets_ = nullptr;
  RouteTable<AsyncHandler> routes_;
  RouteTable<SocketHandler> socketRoutes_;
  QList<Request> requests_;
  // Accepted handshakes by client port (with their TLS socket), until the upgrade completes.
  QHash<quint16, std::pair<const QObject*, Request>> handshakes_;
  QList<ServerSocket*> sockets_;
  QHash<QPair<QByteArray, QString>, QList<Reply>> queued_;
  QHash<QPair<QByteArray, QString>, int> dropsAfterProcessing_;
  bool holdHandshakes_ = false;
  bool serving_ = true;
  QThreadPool workers_;  // waits for its jobs when it goes
};

}  // namespace corvel::devservice
