/*
 * Runs one connection as a state machine driven by the socket's signals. readNext() takes a head
 * and then a body off the socket, dispatch() gives the request to the service together with a
 * Responder carrying sequence_, and the reply comes back through answer(), write() and
 * writeMore(), which returns to State::head for the next request. Every step checks state_ first,
 * because signals, timers, workers and late responders can call in at a moment when their step no
 * longer applies. The object ends through close(), or through upgrade() when its socket moves to
 * the websocket server.
 */
#include "devservice/http_connection.h"

#include "devservice/dev_service.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace corvel::devservice {
namespace {

qint64 steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// readHead() peeks four bytes more than this, so a head of exactly 65536 bytes can still be found
// together with the blank line that ends it.
constexpr qsizetype maxHeadSize = 64 * 1024;
constexpr qint64 maxBodySize = 64 * 1024 * 1024;
// A reply body goes to the socket in pieces, as long as the socket holds less than the most it
// may hold: enough for the connection to send on while this thread is away, little for one turn
// of the event loop to encrypt. The TLS layer encrypts all it holds in one go, into a buffer that
// grows by copying: a few megabytes held at once keep this thread away for a quarter of a second
// on the test build.
constexpr qsizetype writePiece = 64 * 1024;
// The limit is tested before a piece is written, so the socket may hold up to one piece more: just
// under 256 KiB held lets another 64 KiB in, nearly 320 KiB in all.
constexpr qsizetype mostHeld = 4 * writePiece;

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
  }
}

// Compares whole list entries, ignoring case: "keep-alive, Close" has the token "close", while
// "closed" does not.
bool hasToken(const QByteArray& value, QByteArrayView token) {
  for (const QByteArray& part : value.split(',')) {
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

// The service owns the connection and the connection owns the socket, so deleting the service ends
// both.
HttpConnection::HttpConnection(QSslSocket* socket, DevService* service)
    : QObject(service), socket_(socket), service_(service) {
  socket_->setParent(this);
  connect(socket_, &QIODevice::readyRead, this, &HttpConnection::readNext);
  connect(socket_, &QAbstractSocket::disconnected, this, &HttpConnection::close);
  // writeMore() counts the plain and the encrypted bytes still held, so it listens to both
  // signals: either buffer draining can make room for the next piece.
  connect(socket_, &QIODevice::bytesWritten, this, &HttpConnection::writeMore);
  connect(socket_, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::writeMore);
  // An error that leaves the socket connected is passed over; in any other socket state the
  // connection is closed.
  connect(socket_, &QAbstractSocket::errorOccurred, this, [this] {
    if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) close();
  });
}

// Does nothing while a request is being answered. Bytes of a following request wait in the socket
// until writeMore() is back at State::head, which keeps replies in request order.
void HttpConnection::readNext() {
  if (!socket_) return;
  if (state_ == State::head && !readHead()) return;
  if (state_ == State::body) readBody();
}

bool HttpConnection::readHead() {
  // Peeking leaves an incomplete head in the socket, to be looked at again from its start when
  // more arrives, and leaves a websocket handshake whole for upgrade() to pass on.
  const QByteArray available = socket_->peek(qMin<qint64>(socket_->bytesAvailable(), maxHeadSize + 4));
  const qsizetype end = available.indexOf("\r\n\r\n");
  if (end < 0) {
    if (available.size() > maxHeadSize)
      fail(431, QStringLiteral("BAD_REQUEST"), QStringLiteral("Request head too large"));
    return false;
  }
  const qsizetype headSize = end + 4;
  const QList<QByteArray> lines = available.first(end).split('\n');

  request_ = Request{};
  const QList<QByteArray> start = lines.first().trimmed().split(' ');
  // "GET /a HTTP/1.1" splits into exactly three pieces; a doubled space makes four and is refused.
  if (start.size() != 3 || !start[1].startsWith('/') || !start[2].startsWith("HTTP/1.")) {
    socket_->skip(headSize);
    fail(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Malformed request line"));
    return false;
  }
  request_.method = start[0];
  const QByteArray& target = start[1];
  // "/a?b=1" has its question mark at 2, giving the path "/a" and the query "b=1". Percent-escapes
  // in the path are kept as sent.
  const qsizetype question = target.indexOf('?');
  request_.path = QString::fromLatin1(question < 0 ? target : target.first(question));
  if (question >= 0) request_.query = QUrlQuery(QString::fromLatin1(target.mid(question + 1)));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    // Refuses a line without a colon as well as one with an empty name (colon at 0).
    if (colon <= 0) {
      socket_->skip(headSize);
      fail(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Malformed header line"));
      return false;
    }
    request_.headers.append(qMakePair(line.first(colon).trimmed(), line.mid(colon + 1).trimmed()));
  }
  // An HTTP/1.0 request closes the connection even if it asks for keep-alive.
  closeAfterReply_ = start[2] == "HTTP/1.0" || hasToken(request_.header("Connection"), "close");

  // This has to come before the head is skipped, since an accepted handshake must still be unread.
  if (hasToken(request_.header("Upgrade"), "websocket")) {
    upgrade(headSize);
    return false;
  }

  socket_->skip(headSize);
  // Only bodies of a known length are read. fail() closes the connection, so the body left in the
  // socket is never parsed as another head.
  if (request_.hasHeader("Transfer-Encoding")) {
    fail(411, QStringLiteral("BAD_REQUEST"), QStringLiteral("Send the body with a Content-Length"));
    return false;
  }
  bool ok = true;
  const QByteArray length = request_.header("Content-Length");
  // No Content-Length means no body. Text that is not a number clears ok; a negative number
  // parses, so it is tested separately.
  bodyLeft_ = length.isEmpty() ? 0 : length.toLongLong(&ok);
  if (!ok || bodyLeft_ < 0) {
    fail(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("Bad Content-Length"));
    return false;
  }
  if (bodyLeft_ > maxBodySize) {
    fail(413, QStringLiteral("BAD_REQUEST"), QStringLiteral("Body too large"));
    return false;
  }
  state_ = State::body;
  return true;
}

void HttpConnection::readBody() {
  if (bodyLeft_ > 0) {
    // What has arrived, not the whole rest: a read of the rest would allocate it on every chunk.
    const QByteArray chunk = socket_->read(qMin(bodyLeft_, socket_->bytesAvailable()));
    request_.body.append(chunk);
    bodyLeft_ -= chunk.size();
  }
  // Also reached with no body at all, as readNext() goes on here directly after the head. With a
  // length of 10 arriving as 4 and 6 bytes, bodyLeft_ goes 10, 6, 0 and the second call
  // dispatches.
  if (bodyLeft_ == 0) dispatch();
}

void HttpConnection::dispatch() {
  // Set before the service is called, because a handler may answer at once and answer() accepts a
  // reply only in State::waiting.
  state_ = State::waiting;
  arrivedNs_ = steadyNs();
  service_->handleRequest(request_, Responder(this, sequence_));
}

void HttpConnection::upgrade(qsizetype headSize) {
  request_.webSocket = true;
  std::optional<Reply> refusal = service_->handleHandshake(request_);
  if (!refusal) {
    // The handshake stays unread in the socket: the websocket server reads and answers it.
    QSslSocket* socket = std::exchange(socket_, nullptr);
    // From here the socket's signals must not reach this object, or it would read the handshake
    // itself. The socket is still its child, so it needs another parent before the deferred
    // deletion runs.
    socket->disconnect(this);
    state_ = State::closed;
    service_->adoptSocket(socket, request_);
    deleteLater();
    return;
  }
  socket_->skip(headSize);
  closeAfterReply_ = true;
  state_ = State::waiting;
  answer(sequence_, std::move(*refusal));
}

void HttpConnection::answer(quint64 sequence, Reply reply) {
  // Drops a second reply to the same request, and one that comes after the connection closed:
  // write() has raised sequence_ or the state has moved on.
  if (!awaitsAnswer(sequence)) return;
  if (reply.delay.count() > 0) {
    state_ = State::delaying;
    // The delay is zeroed before the reply is captured, so that the second call to answer() goes
    // on to write instead of starting another timer.
    const std::chrono::milliseconds delay = std::exchange(reply.delay, std::chrono::milliseconds{0});
    // The timer belongs to this connection: it dies with it, so the reply never outlives it.
    QTimer::singleShot(delay, this, [this, sequence, reply = std::move(reply)] {
      // The connection may have closed during the delay. Otherwise the state returns to waiting,
      // without which answer() would ignore the reply.
      if (state_ != State::delaying || sequence != sequence_) return;
      state_ = State::waiting;
      answer(sequence, reply);
    });
    return;
  }
  if (reply.dropConnection) {
    close();
    return;
  }
  if (reply.body.isEmpty() && reply.jsonText) {
    writeJsonAside(std::move(reply));
    return;
  }
  write(reply);
}

void HttpConnection::writeJsonAside(Reply reply) {
  state_ = State::serializing;
  auto* text = new QFutureWatcher<QByteArray>(this);
  // The worker holds the writer, and what it reads, alone, so that is also let go of there.
  std::function<QByteArray()> writer = std::exchange(reply.jsonText, nullptr);
  // Connected before the future is set, so that a job that finishes quickly is not missed. The
  // slot runs on this object's thread, where the socket may be used.
  connect(text, &QFutureWatcherBase::finished, this, [this, text, reply = std::move(reply)]() mutable {
    text->deleteLater();
    if (state_ != State::serializing || !socket_) return;
    reply.body = text->result();
    write(reply);
  });
  // A watcher that goes with this connection leaves the worker's text unread.
  text->setFuture(QtConcurrent::run(service_->workers(), [writer = std::move(writer)]() mutable {
    QByteArray out = writer();
    writer = nullptr;
    return out;
  }));
}

bool HttpConnection::awaitsAnswer(quint64 sequence) const {
  return state_ == State::waiting && sequence == sequence_ && socket_ != nullptr;
}

void HttpConnection::write(const Reply& reply) {
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : reply.headers) {
    head += name + ": " + value + "\r\n";
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) hasLength = true;
  }
  // Replies with 204 and 304 carry no body and so no length. A Content-Length among the reply's
  // own headers is sent as given, even if it differs from the body's size.
  if (!hasLength && reply.status != 204 && reply.status != 304) {
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  }
  if (closeAfterReply_) head += "Connection: close\r\n";
  head += "\r\n";
  // Ends the request: responders still holding the old number are ignored from here on.
  ++sequence_;
  state_ = State::writing;
  socket_->write(head);
  outgoing_ = reply.body;
  outgoingSent_ = 0;
  writeMore();
}

void HttpConnection::writeMore() {
  if (state_ != State::writing || !socket_) return;
  // A 300 KiB body behind a 150-byte head, with nothing sent meanwhile, stops after four pieces;
  // the last 44 KiB go when a signal reports room.
  while (outgoingSent_ < outgoing_.size() && socket_->bytesToWrite() + socket_->encryptedBytesToWrite() < mostHeld) {
    const qsizetype piece = std::min(writePiece, outgoing_.size() - outgoingSent_);
    socket_->write(outgoing_.constData() + outgoingSent_, piece);
    outgoingSent_ += piece;
  }
  if (outgoingSent_ < outgoing_.size()) return;
  outgoing_.clear();
  outgoingSent_ = 0;
  // Only dispatch() sets the arrival time, so refused handshakes and requests ended by fail() give
  // no signal.
  if (arrivedNs_ > 0) Q_EMIT service_->answerWritten(request_, std::exchange(arrivedNs_, 0), steadyNs());
  if (closeAfterReply_) {
    state_ = State::closed;
    // The socket still sends what it holds before it closes; its disconnected signal then leads to
    // close(), which deletes this object.
    socket_->disconnectFromHost();
    return;
  }
  state_ = State::head;
  // Bytes that arrived earlier cause no new readyRead. The call is queued so that a row of
  // requests answered at once does not nest one inside the other.
  if (socket_->bytesAvailable() > 0) QMetaObject::invokeMethod(this, &HttpConnection::readNext, Qt::QueuedConnection);
}

// Answers without asking the service and then closes, as unread bytes after a bad request could be
// mistaken for the next head.
void HttpConnection::fail(int status, const QString& code, const QString& message) {
  closeAfterReply_ = true;
  state_ = State::waiting;
  write(Reply::error(status, code, message));
}

void HttpConnection::close() {
  state_ = State::closed;
  if (socket_ && socket_->state() != QAbstractSocket::UnconnectedState) {
    socket_->disconnectFromHost();
    // Once the socket has flushed and closed, disconnected() calls back here.
    if (socket_->state() != QAbstractSocket::UnconnectedState) return;
  }
  // This often runs inside one of the socket's own signals, so deletion is deferred, and the
  // signals are cut off until then.
  if (socket_) socket_->disconnect(this);
  deleteLater();
}

}  // namespace corvel::devservice
