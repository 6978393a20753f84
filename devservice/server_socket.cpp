#include "devservice/server_socket.h"

#include <QWebSocket>

namespace corvel::devservice {

ServerSocket::ServerSocket(QWebSocket* socket, Request request, QObject* parent)
    : QObject(parent), socket_(socket), request_(std::move(request)) {
  socket_->setParent(this);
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
