#include "app/services/reconnecting_socket.h"

#include <algorithm>

namespace corvel {

SocketEndAction tokenRefreshingEndAction(const WebSocketFailure* failure, std::optional<int> closeCode) {
  if (closeCode == forbiddenCloseCode) return SocketEndAction::stop;
  if (closeCode == tokenExpiredCloseCode || (failure && isAuthHandshakeFailure(*failure))) {
    return SocketEndAction::refresh;
  }
  return SocketEndAction::reconnect;
}

std::chrono::milliseconds doublingPause(int n, std::chrono::seconds limit) {
  // 2^30 s is far beyond any limit: the shift never overflows.
  const std::chrono::seconds pause{qint64(1) << std::clamp(n, 0, 30)};
  return std::min<std::chrono::milliseconds>(pause, limit);
}

ReconnectingSocket::ReconnectingSocket(ReconnectPolicy policy, platform::Scheduler* scheduler)
    : policy_(std::move(policy)), scheduler_(scheduler) {}

ReconnectingSocket::~ReconnectingSocket() {
  reconnectTimer_.cancel();
  closeChannel();
}

void ReconnectingSocket::adopt(QObject* context, qint64 attempt, WebSocketChannelPtr channel,
                               const ChannelListener& listener) {
  closeChannel();
  channel_ = std::move(channel);
  WebSocketChannel* open = channel_.get();
  if (listener.opened) {
    subscription_ << QObject::connect(open, &WebSocketChannel::opened, context,
                                      [opened = listener.opened, attempt] { opened(attempt); });
  }
  if (listener.text) {
    subscription_ << QObject::connect(open, &WebSocketChannel::textReceived, context,
                                      [text = listener.text, attempt](const QString& frame) { text(attempt, frame); });
  }
  if (listener.binary) {
    subscription_ << QObject::connect(open, &WebSocketChannel::binaryReceived, context,
                                      [binary = listener.binary, attempt](const QByteArray&) { binary(attempt); });
  }
  subscription_ << QObject::connect(
      open, &WebSocketChannel::failed, context,
      [ended = listener.ended, attempt](const WebSocketFailure& failure) { ended(attempt, &failure, std::nullopt); });
  subscription_ << QObject::connect(
      open, &WebSocketChannel::closed, context,
      [ended = listener.ended, attempt](std::optional<int> closeCode) { ended(attempt, nullptr, closeCode); });
}

void ReconnectingSocket::closeChannel() {
  for (const QMetaObject::Connection& connection : std::as_const(subscription_)) QObject::disconnect(connection);
  subscription_.clear();
  // Closing a dropped channel ignores any failure: the channel reports nothing after it.
  channel_.reset();
}

std::optional<SocketEndAction> ReconnectingSocket::endOf(qint64 attempt, const WebSocketFailure* failure,
                                                         std::optional<int> closeCode) {
  if (attempt != generation_ || attempt == handledGeneration_) return std::nullopt;
  handledGeneration_ = attempt;
  if (failure) {
    if (policy_.logFailure) {
      policy_.logFailure(*failure);
    } else {
      logHandshakeFailure(*failure);
    }
  }
  const SocketEndAction action = policy_.actionFor(failure, closeCode);
  if (action != SocketEndAction::refresh) return action;
  if (refreshRounds_ >= policy_.maxRefreshRounds) return SocketEndAction::reconnect;
  ++refreshRounds_;
  return SocketEndAction::refresh;
}

void ReconnectingSocket::scheduleReconnect(std::function<void()> reconnect) {
  reconnectTimer_.cancel();
  const std::chrono::milliseconds pause = policy_.pause(reconnectsInARow_);
  reconnectsInARow_ = std::min(reconnectsInARow_ + 1, 1 << 20);
  reconnectTimer_ = scheduler_->singleShot(pause, std::move(reconnect));
}

}  // namespace corvel
