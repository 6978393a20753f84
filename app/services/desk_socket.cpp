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

namespace {

SocketEndAction deskEndAction(const WebSocketFailure* failure, std::optional<int> closeCode) {
  switch (closeActionFor(failure, closeCode)) {
    case ViecSauKhiDong::dungHan: return SocketEndAction::stop;
    case ViecSauKhiDong::lamMoiToken: return SocketEndAction::refresh;
    case ViecSauKhiDong::noiLai: break;
  }
  return SocketEndAction::reconnect;
}

}  // namespace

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

DeskSocket::DeskSocket(DeskSocketParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      reconnect_(ReconnectPolicy{.pause = deskBackoff,
                                 .maxRefreshRounds = deskSocketMaxRefreshStreak,
                                 .actionFor = deskEndAction,
                                 .logFailure = {}},
                 parts_.scheduler) {}

DeskSocket::~DeskSocket() { stopDeskSocket(); }

QCoro::Task<> DeskSocket::startDeskSocket() {
  stopped_ = false;
  co_await connectDeskSocket();
}

QCoro::Task<> DeskSocket::connectDeskSocket() {
  if (stopped_) co_return;
  const auto self = platform::guardOf(this);
  reconnect_.cancelReconnect();
  const std::optional<QString> token = co_await parts_.readToken();
  if (!self || stopped_) co_return;
  if (!token || token->isEmpty()) {
    scheduleReconnect();
    co_return;
  }
  const qint64 attempt = reconnect_.newAttempt();
  OpenedWebSocket opened = openThrough(parts_.opener, deskSocketUri(parts_.baseUrl, parts_.machineCode), token);
  if (opened.failure) {
    onDeskSocketClosed(attempt, &*opened.failure, std::nullopt);
    co_return;
  }
  subscribe(attempt, std::move(opened.channel));
}

// Binary frames are not listened to: only text frames carry messages.
void DeskSocket::subscribe(qint64 attempt, WebSocketChannelPtr channel) {
  reconnect_.adopt(this, attempt, std::move(channel),
                   ChannelListener{
                       .opened =
                           [this](qint64 at) {
                             if (!isCurrent(at)) return;
                             connected_ = true;
                             reconnect_.resetPause();
                             reconnect_.resetRefreshRounds();
                           },
                       .text =
                           [this](qint64 at, const QString& text) {
                             if (isCurrent(at)) onDeskSocketMessage(text);
                           },
                       .binary = {},
                       .ended = [this](qint64 at, const WebSocketFailure* failure,
                                       std::optional<int> closeCode) { onDeskSocketClosed(at, failure, closeCode); },
                   });
}

void DeskSocket::onDeskSocketMessage(const QString& text) {
  const std::optional<PushMessage> message = parsePushMessage(text);
  if (message && parts_.onMessage) parts_.onMessage(*message);
}

void DeskSocket::onDeskSocketClosed(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode) {
  if (stopped_) return;
  const std::optional<SocketEndAction> action = reconnect_.endOf(attempt, failure, closeCode);
  if (!action) return;
  connected_ = false;
  switch (*action) {
    case SocketEndAction::reconnect: scheduleReconnect(); return;
    case SocketEndAction::stop: stopDeskSocket(); return;
    case SocketEndAction::refresh: platform::spawn(refreshThenReconnect(), deskSocketTag); return;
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
  reconnect_.scheduleReconnect([this] { platform::spawn(connectDeskSocket(), deskSocketTag); });
}

void DeskSocket::stopDeskSocket() {
  stopped_ = true;
  connected_ = false;
  reconnect_.endAttempts();
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
}

}  // namespace corvel
