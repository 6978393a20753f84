#include "devservice/reply.h"

#include "devservice/http_connection.h"

namespace corvel::devservice {

Reply Reply::json(const nlohmann::json& body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = QByteArray::fromStdString(body.dump());
  reply.withHeader("Content-Type", "application/json");
  return reply;
}

Reply Reply::error(int status, const QString& code, const QString& message) {
  return json({{"error", {{"code", code.toStdString()}, {"message", message.toStdString()}}}}, status);
}

Reply Reply::empty(int status) {
  Reply reply;
  reply.status = status;
  return reply;
}

Reply Reply::drop() {
  Reply reply;
  reply.dropConnection = true;
  return reply;
}

Reply& Reply::withHeader(const QByteArray& name, const QByteArray& value) {
  headers.append(qMakePair(name, value));
  return *this;
}

Reply& Reply::after(std::chrono::milliseconds wait) {
  delay = wait;
  return *this;
}

Responder::Responder(HttpConnection* connection, quint64 sequence)
    : connection_(connection), sequence_(sequence) {}

void Responder::send(Reply reply) const {
  if (connection_) connection_->answer(sequence_, std::move(reply));
}

bool Responder::isOpen() const {
  return connection_ && connection_->awaitsAnswer(sequence_);
}

Handshake Handshake::refuse(int status) {
  QString code = QStringLiteral("REFUSED");
  if (status == 401) code = QStringLiteral("UNAUTHORIZED");
  if (status == 403) code = QStringLiteral("FORBIDDEN");
  return refuse(Reply::error(status, code, QStringLiteral("Socket refused")));
}

}  // namespace corvel::devservice
