#pragma once
// The stand-in's end of one accepted websocket.

#include "devservice/request.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <nlohmann/json.hpp>

class QWebSocket;

namespace corvel::devservice {

class ServerSocket : public QObject {
  Q_OBJECT
 public:
  ~ServerSocket() override;

  // The handshake request (path, headers such as "Authorization", path parameters).
  const Request& request() const { return request_; }
  bool isOpen() const;

  void sendText(const QString& text);
  void sendJson(const nlohmann::json& message);
  // Closes with a close frame carrying the code (for example 4001) and reason.
  void close(quint16 code, const QString& reason = {});
  // Drops the connection without a close frame.
  void abort();

  // Text messages the client has sent, in order.
  const QStringList& receivedMessages() const { return received_; }

 Q_SIGNALS:
  void textMessageReceived(const QString& message);
  void disconnected();

 private:
  friend class DevService;
  ServerSocket(QWebSocket* socket, Request request, QObject* parent);

  QPointer<QWebSocket> socket_;
  Request request_;
  QStringList received_;
};

}  // namespace corvel::devservice
