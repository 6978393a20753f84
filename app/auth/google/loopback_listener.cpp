/*
 * Serves one request per connection on top of QTcpServer. accept() records each socket, read()
 * gathers bytes until the blank line that ends the head, and answer() parses the first line, calls
 * the handler and writes the response. All three share connections_, whose entries can move or
 * vanish whenever a socket is forgotten or close() runs. A handler may therefore close or even
 * destroy the listener, and the code after the call allows for that.
 */
#include "app/auth/google/loopback_listener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <optional>
#include <utility>

namespace corvel {
namespace {

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 404: return QByteArrayLiteral("Not Found");
    default: return QByteArrayLiteral("Status");
  }
}

// Where the head ends, or -1 while it goes on.
qsizetype endOfHead(const QByteArray& bytes) {
  // The standard CRLF blank line is looked for first, then a bare LF one.
  const qsizetype crlf = bytes.indexOf("\r\n\r\n");
  if (crlf >= 0) return crlf;
  return bytes.indexOf("\n\n");
}

}  // namespace

// Only the first line counts, and trimming removes its CR. "GET /?state=a&code=b HTTP/1.1" gives
// the path "/" and the query "state=a&code=b". A doubled space makes an empty fourth part, so such
// a line is refused.
std::optional<LoopbackRequest> parseLoopbackRequestLine(const QByteArray& head) {
  qsizetype lineEnd = head.indexOf('\n');
  QByteArray line = lineEnd < 0 ? head : head.left(lineEnd);
  line = line.trimmed();
  const QList<QByteArray> parts = line.split(' ');
  if (parts.size() != 3 || !parts[2].startsWith("HTTP/")) return std::nullopt;
  const QByteArray& target = parts[1];
  const qsizetype question = target.indexOf('?');
  LoopbackRequest request;
  request.method = parts[0];
  request.path = QString::fromLatin1(question < 0 ? target : target.left(question));
  if (question >= 0) request.query = QUrlQuery(QString::fromLatin1(target.mid(question + 1)));
  return request;
}

QByteArray loopbackResponseBytes(const LoopbackResponse& response) {
  QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
  if (!response.contentType.isEmpty()) bytes += "Content-Type: " + response.contentType + "\r\n";
  bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  bytes += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  bytes += response.body;
  return bytes;
}

LoopbackListener::LoopbackListener(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &LoopbackListener::accept);
}

LoopbackListener::~LoopbackListener() { close(); }

void LoopbackListener::listen() {
  // Port 0 asks the system for a free one; port() returns 0 until this call has succeeded.
  if (!server_->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
    throw LoopbackListenError("loopback: cannot listen on 127.0.0.1: " + server_->errorString().toStdString());
  }
}

void LoopbackListener::setHandler(LoopbackHandler handler) {
  handler_ = std::move(handler);
  // Heads that came in complete before there was a handler.
  for (qsizetype i = 0; i < connections_.size(); ++i) {
    if (QTcpSocket* socket = connections_[i].socket) read(socket);
  }
}

void LoopbackListener::close() {
  server_->close();
  // The list is emptied first, so anything that runs during the loop finds no connections left.
  const QList<Connection> open = std::exchange(connections_, {});
  for (const Connection& connection : open) {
    if (!connection.socket) continue;
    // abort() emits disconnected. Without this line that would call back into the listener's own
    // clean-up slot.
    connection.socket->disconnect(this);
    // An answered connection is already closing on its own once its bytes are out.
    if (!connection.answered) connection.socket->abort();
    connection.socket->deleteLater();
  }
}

bool LoopbackListener::isListening() const { return server_->isListening(); }

QHostAddress LoopbackListener::address() const { return server_->serverAddress(); }

quint16 LoopbackListener::port() const { return server_->serverPort(); }

void LoopbackListener::accept() {
  // One newConnection signal can stand for several waiting sockets, so the queue is drained.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Not owned by the server: a socket is deleted later, never inside a call of its own.
    socket->setParent(nullptr);
    connections_.append(Connection{socket, {}, false});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      forget(socket);
      socket->deleteLater();
    });
    // Bytes may have come in before readyRead was connected, and no signal would announce them
    // again.
    read(socket);
  }
}

// The pointer leads into connections_ and holds only until that list changes.
LoopbackListener::Connection* LoopbackListener::connectionOf(QTcpSocket* socket) {
  for (Connection& connection : connections_) {
    if (connection.socket == socket) return &connection;
  }
  return nullptr;
}

void LoopbackListener::forget(QTcpSocket* socket) {
  connections_.removeIf([socket](const Connection& connection) { return connection.socket == socket; });
}

void LoopbackListener::read(QTcpSocket* socket) {
  Connection* connection = connectionOf(socket);
  if (!connection || connection->answered) return;
  // Only as much as the limit allows: the rest stays unread.
  const qsizetype room = maxHeadBytes - connection->head.size();
  connection->head += socket->read(room);
  if (endOfHead(connection->head) < 0) {
    // A head of exactly 16384 bytes passes if it contains its blank line; without one the
    // connection is dropped. After forget() the `connection` pointer is no longer valid, so only
    // `socket` is used.
    if (connection->head.size() >= maxHeadBytes) {
      forget(socket);
      socket->disconnect(this);
      socket->abort();
      socket->deleteLater();
    }
    return;
  }
  // The complete head stays stored, and setHandler() calls read() again for it.
  if (!handler_) return;
  answer(*connection);
}

void LoopbackListener::answer(Connection& connection) {
  // Copied out because `connection` may be gone once the handler has run.
  QPointer<QTcpSocket> socket = connection.socket;
  // Set before the handler runs, so further bytes on this socket cannot lead to a second answer.
  connection.answered = true;
  const std::optional<LoopbackRequest> request = parseLoopbackRequestLine(connection.head);
  const QPointer<LoopbackListener> self(this);
  const LoopbackResponse response = request ? handler_(*request) : LoopbackResponse{};
  if (!self || !socket) return;
  socket->write(loopbackResponseBytes(response));
  socket->flush();
  socket->disconnectFromHost();
}

}  // namespace corvel
