#include "devservice/server_socket.h"

#include <QWebSocket>

namespace corvel::devservice {

ServerSocket::ServerSocket(QWebSocket* socket, Request request, QObject* parent)
    : QObject(parent), socket_(socket), request_(std::move(request)) {
  socket_->setParent(this);
  // Each message goes out as one frame, as the service sends them. Split into frames of 512 KiB
  // (Qt's default), a text cuts a character in two, and Qt 6.4 reads each frame's UTF-8 apart:
  // the client closes with 1007 "Invalid UTF-8 code encountered." and nothing after it arrives.
  socket_->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
  connect(socket_, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
    received_.append(message);
    Q_EMIT textMessageReceived(message);
  });
  connect(socket_, &QWebSocket::disconnected, this, &ServerSocket::disconnected);
}

ServerSocket::~ServerSocket() = default;

bool ServerSocket::isOpen() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

void ServerSocket::sendText(const QString& text) {
  if (isOpen()) socket_->sendTextMessage(text);
}

void ServerSocket::sendJson(const nlohmann::json& message) { sendText(QString::fromStdString(message.dump())); }

void ServerSocket::close(quint16 code, const QString& reason) {
  if (isOpen()) socket_->close(static_cast<QWebSocketProtocol::CloseCode>(code), reason);
}

void ServerSocket::abort() {
  if (socket_) socket_->abort();
}

}  // namespace corvel::devservice
