#include "app/services/desk_socket.h"

#include "app/core/net/path_segment.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace corvel {
namespace {

const QString deskSocketTag = QStringLiteral("[desk] ");

// The plain text form of a data value: a text as it is, anything else as its JSON text (12, true).
QString pushDataText(const nlohmann::json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

}  // namespace

QUrl deskSocketUri(const QString& baseUrl, const QString& machineCode) {
  return QUrl(baseUrl + QStringLiteral("/ws/desk/") + pathSegment(machineCode), QUrl::StrictMode);
}

std::chrono::milliseconds deskBackoff(int n) {
  const std::chrono::seconds delay{qint64(1) << std::clamp(n, 0, 6)};
  return std::min<std::chrono::milliseconds>(delay, deskMaxBackoff);
}

ViecSauKhiDong closeActionFor(const WebSocketFailure* failure, std::optional<int> closeCode) {
  if (closeCode == forbiddenCloseCode) return ViecSauKhiDong::dungHan;
  if (closeCode == tokenExpiredCloseCode) return ViecSauKhiDong::lamMoiToken;
  if (failure && isAuthHandshakeFailure(*failure)) {
    return failure->httpStatus() == 403 ? ViecSauKhiDong::dungHan : ViecSauKhiDong::lamMoiToken;
  }
  return ViecSauKhiDong::noiLai;
}

std::optional<PushMessage> parsePushMessage(const QString& text) {
  const nlohmann::json frame = nlohmann::json::parse(text.toStdString(), nullptr, false);
  if (frame.is_discarded() || !frame.is_object()) return std::nullopt;
  PushMessage message;
  const auto data = frame.find("data");
  if (data != frame.end() && data->is_object()) {
    for (const auto& [key, value] : data->items()) {
      if (!value.is_null()) message.data.insert(QString::fromStdString(key), pushDataText(value));
    }
  }
  const auto title = frame.find("title");
  if (title != frame.end() && title->is_string()) message.title = QString::fromStdString(title->get<std::string>());
  const auto body = frame.find("body");
  if (body != frame.end() && body->is_string()) message.body = QString::fromStdString(body->get<std::string>());
  return message;
}

DeskSocket::DeskSocket(DeskSocketParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

DeskSocket::~DeskSocket() { stopDeskSocket(); }

QCoro::Task<> DeskSocket::startDeskSocket() {
  stopped_ = false;
  co_await connectDeskSocket();
}

QCoro::Task<> DeskSocket::connectDeskSocket() {
  if (stopped_) co_return;
  const auto self = platform::guardOf(this);
  reconnectTimer_.cancel();
  const std::optional<QString> token = co_await parts_.readToken();
  if (!self || stopped_) co_return;
  if (!token || token->isEmpty()) {
    scheduleReconnect();
    co_return;
  }
  const qint64 attempt = ++generation_;
  OpenedWebSocket opened = openThrough(parts_.opener, deskSocketUri(parts_.baseUrl, parts_.machineCode), token);
  if (opened.failure) {
    onDeskSocketClosed(attempt, &*opened.failure, std::nullopt);
    co_return;
  }
  dropChannel();
  channel_ = std::move(opened.channel);
  subscribe(attempt);
}

void DeskSocket::subscribe(qint64 attempt) {
  WebSocketChannel* open = channel_.get();
  subscription_ << connect(open, &WebSocketChannel::opened, this, [this, attempt] {
    if (attempt != generation_ || stopped_) return;
    connected_ = true;
    attempts_ = 0;
    refreshStreak_ = 0;
  });
  subscription_ << connect(open, &WebSocketChannel::textReceived, this, [this, attempt](const QString& text) {
    if (attempt == generation_ && !stopped_) onDeskSocketMessage(text);
  });
  subscription_ << connect(open, &WebSocketChannel::failed, this, [this, attempt](const WebSocketFailure& failure) {
    onDeskSocketClosed(attempt, &failure, std::nullopt);
  });
  subscription_ << connect(open, &WebSocketChannel::closed, this, [this, attempt](std::optional<int> closeCode) {
    onDeskSocketClosed(attempt, nullptr, closeCode);
  });
}

// Binary frames are not subscribed to: only text frames carry messages.
void DeskSocket::onDeskSocketMessage(const QString& text) {
  const std::optional<PushMessage> message = parsePushMessage(text);
  if (message && parts_.onMessage) parts_.onMessage(*message);
}

void DeskSocket::onDeskSocketClosed(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode) {
  if (stopped_ || attempt != generation_ || attempt == handledGeneration_) return;
  handledGeneration_ = attempt;
  connected_ = false;
  if (failure) logHandshakeFailure(*failure);
  switch (closeActionFor(failure, closeCode)) {
    case ViecSauKhiDong::noiLai: scheduleReconnect(); return;
    case ViecSauKhiDong::dungHan: stopDeskSocket(); return;
    case ViecSauKhiDong::lamMoiToken:
      if (refreshStreak_ < deskSocketMaxRefreshStreak) {
        ++refreshStreak_;
        platform::spawn(refreshThenReconnect(), deskSocketTag);
      } else {
        scheduleReconnect();
      }
      return;
  }
}

QCoro::Task<> DeskSocket::refreshThenReconnect() {
  const auto self = platform::guardOf(this);
  const std::optional<bool> refreshed = co_await parts_.refreshToken();
  if (!self || stopped_) co_return;
  if (!refreshed) {
    scheduleReconnect();
  } else if (!*refreshed) {
    stopDeskSocket();
  } else {
    co_await connectDeskSocket();
  }
}

void DeskSocket::scheduleReconnect() {
  if (stopped_) return;
  reconnectTimer_.cancel();
  const int n = attempts_++;
  reconnectTimer_ =
      parts_.scheduler->singleShot(deskBackoff(n), [this] { platform::spawn(connectDeskSocket(), deskSocketTag); });
}

void DeskSocket::stopDeskSocket() {
  stopped_ = true;
  connected_ = false;
  ++generation_;
  reconnectTimer_.cancel();
  dropChannel();
}

void DeskSocket::dropChannel() {
  for (const QMetaObject::Connection& connection : std::as_const(subscription_)) disconnect(connection);
  subscription_.clear();
  // Closing a dropped channel ignores any failure: the channel reports nothing after it.
  channel_.reset();
}

}  // namespace corvel
