#pragma once
// One TLS connection of the stand-in: reads HTTP/1.1 requests one at a time, hands each to the
// service and writes its reply, or hands the socket over to the websocket server when the
// service accepts an upgrade. A large JSON body is written out as text on one of the service's
// workers, and a large body goes to the socket a piece at a time as the socket sends, so that
// the thread the service runs on keeps answering its events.

#include "devservice/reply.h"
#include "devservice/request.h"

#include <QObject>
#include <QSslSocket>

namespace corvel::devservice {

class DevService;

class HttpConnection : public QObject {
  Q_OBJECT
 public:
  // Takes ownership of the socket, whose TLS handshake has been started.
  HttpConnection(QSslSocket* socket, DevService* service);

  void answer(quint64 sequence, Reply reply);
  bool awaitsAnswer(quint64 sequence) const;

 private:
  enum class State { head, body, waiting, delaying, serializing, writing, closed };

  void readNext();
  bool readHead();
  void readBody();
  void dispatch();
  void upgrade(qsizetype headSize);
  void writeJsonAside(Reply reply);
  void write(const Reply& reply);
  void writeMore();
  void fail(int status, const QString& code, const QString& message);
  void close();

  QSslSocket* socket_;
  DevService* service_;
  State state_ = State::head;
  Request request_;
  qint64 bodyLeft_ = 0;
  bool closeAfterReply_ = false;
  quint64 sequence_ = 0;
  qint64 arrivedNs_ = 0;  // when the request being answered had arrived whole
  // The body of the reply being written, and how much of it has gone to the socket.
  QByteArray outgoing_;
  qsizetype outgoingSent_ = 0;
};

}  // namespace corvel::devservice
