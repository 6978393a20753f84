#pragma once
// A small HTTP listener on the IPv4 loopback address for the browser's answer of a desktop sign-in.
// It reads each request head bit by bit up to a size limit (any local program can connect), hands
// the request line to its handler, writes the handler's response and closes the connection.
// close() stops listening and drops every connection that is still open.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace corvel {

struct LoopbackRequest {
  QByteArray method;
  QString path;  // as sent, without the query
  QUrlQuery query;
};

struct LoopbackResponse {
  int status = 404;
  QByteArray contentType;  // none: no Content-Type header
  QByteArray body;
};

using LoopbackHandler = std::function<LoopbackResponse(const LoopbackRequest&)>;

class LoopbackListenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoopbackListener final : public QObject {
  Q_OBJECT
 public:
  // A request head longer than this is not read: the connection is dropped.
  static constexpr qsizetype maxHeadBytes = 16 * 1024;

  explicit LoopbackListener(QObject* parent = nullptr);
  ~LoopbackListener() override;

  // Binds 127.0.0.1 on a port the system picks. Throws LoopbackListenError when it cannot.
  void listen();
  // Requests are answered from now on; before, a request waits.
  void setHandler(LoopbackHandler handler);
  void close();

  bool isListening() const;
  QHostAddress address() const;
  quint16 port() const;

 private:
  struct Connection {
    QPointer<QTcpSocket> socket;
    QByteArray head;
    bool answered = false;
  };

  void accept();
  void read(QTcpSocket* socket);
  void answer(Connection& connection);
  Connection* connectionOf(QTcpSocket* socket);
  void forget(QTcpSocket* socket);

  QTcpServer* server_;
  LoopbackHandler handler_;
  QList<Connection> connections_;
};

// The request line of a head ("GET /?a=b HTTP/1.1"); none when it is not one.
std::optional<LoopbackRequest> parseLoopbackRequestLine(const QByteArray& head);
// The bytes of an HTTP/1.1 response that closes the connection.
QByteArray loopbackResponseBytes(const LoopbackResponse& response);

}  // namespace corvel
