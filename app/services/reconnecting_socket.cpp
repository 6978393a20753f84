/*
 * Keeps one WebSocket channel alive across failures by numbering connection attempts. Each notice
 * of a channel carries the attempt it was adopted for, and isCurrent() or endOf() drops it once
 * generation_ has moved on. An end passes from channelEnded() through endOf(), which consults the
 * policy, to a timed reconnect, a token refresh or a stop. The owner calls newAttempt() before it
 * opens a channel and passes that number to adopt() or channelEnded(). The pause and refresh
 * counters grow from end to end until resetRounds() clears them.
 */
#include "app/services/reconnecting_socket.h"

#include "platform/async/guard.h"
#include "platform/async/spawn.h"

#include <algorithm>

namespace corvel {

SocketEndAction tokenRefreshingEndAction(const WebSocketFailure* failure, std::optional<int> closeCode) {
  // Tested first, so a forbidden close stops the socket even when a failure comes with it. An
  // empty closeCode equals no number, so a failure without a code falls through to the tests
  // below.
  if (closeCode == forbiddenCloseCode) return SocketEndAction::stop;
  if (closeCode == tokenExpiredCloseCode || (failure && isAuthHandshakeFailure(*failure))) {
    return SocketEndAction::refresh;
  }
  return SocketEndAction::reconnect;
}

// With a limit of 30 s, n = 3 gives 1 << 3 = 8 s, while n = 5 gives 32 s and is cut to 30 s. A
// negative n counts as 0 and gives 1 s.
std::chrono::milliseconds doublingPause(int n, std::chrono::seconds limit) {
  // 2^30 s is far beyond any limit: the shift never overflows.
  const std::chrono::seconds pause{qint64(1) << std::clamp(n, 0, 30)};
  return std::min<std::chrono::milliseconds>(pause, limit);
}

ReconnectingSocket::ReconnectingSocket(ReconnectPolicy policy, SocketHooks hooks, platform::Scheduler* scheduler)
    : policy_(std::move(policy)), hooks_(std::move(hooks)), scheduler_(scheduler) {}

ReconnectingSocket::~ReconnectingSocket() {
  // The timer's callback captures this, so it must not stay pending past the destructor.
  reconnectTimer_.cancel();
  closeChannel();
}

bool ReconnectingSocket::isCurrent(qint64 attempt) const { return attempt == generation_ && running(); }

void ReconnectingSocket::adopt(qint64 attempt, WebSocketChannelPtr channel) {
  // Besides dropping the previous channel this clears open_, so isOpen() stays false until the new
  // channel reports its handshake.
  closeChannel();
  channel_ = std::move(channel);
  WebSocketChannel* open = channel_.get();
  subscription_ << connect(open, &WebSocketChannel::opened, this, [this, attempt] { onOpened(attempt); });
  subscription_ << connect(open, &WebSocketChannel::textReceived, this,
                           [this, attempt](const QString& frame) { onFrame(attempt, &frame); });
  subscription_ << connect(open, &WebSocketChannel::binaryReceived, this,
                           [this, attempt](const QByteArray&) { onFrame(attempt, nullptr); });
  subscription_ << connect(open, &WebSocketChannel::failed, this, [this, attempt](const WebSocketFailure& failure) {
    channelEnded(attempt, &failure, std::nullopt);
  });
  subscription_ << connect(open, &WebSocketChannel::closed, this,
                           [this, attempt](std::optional<int> closeCode) { channelEnded(attempt, nullptr, closeCode); });
}

void ReconnectingSocket::closeChannel() {
  // The connections go before the channel, so nothing it emits while being released can reach
  // these handlers.
  for (const QMetaObject::Connection& connection : std::as_const(subscription_)) disconnect(connection);
  subscription_.clear();
  open_ = false;
  // Closing a dropped channel ignores any failure: the channel reports nothing after it.
  channel_.reset();
}

void ReconnectingSocket::onOpened(qint64 attempt) {
  if (!isCurrent(attempt)) return;
  open_ = true;
  resetRounds();
  if (hooks_.opened) hooks_.opened();
}

// A null text stands for a binary frame, whose bytes are not passed on.
void ReconnectingSocket::onFrame(qint64 attempt, const QString* text) {
  if (!isCurrent(attempt)) return;
  if (policy_.framesReset) resetRounds();
  if (text) {
    if (hooks_.text) hooks_.text(*text);
  } else if (hooks_.binary) {
    hooks_.binary();
  }
}

std::optional<SocketEndAction> ReconnectingSocket::endOf(qint64 attempt, const WebSocketFailure* failure,
                                                         std::optional<int> closeCode) {
  // One attempt can report both a failure and a close. If attempt 5 fails, handledGeneration_
  // becomes 5 and its later close returns here, so only one reconnect or refresh follows. The
  // initial -1 matches no generation, as those count up from 0.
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
  // With maxRefreshRounds = 2, two token ends in a row refresh (0 to 1, 1 to 2) and the third
  // becomes a reconnect. The count stays at 2, so further token ends also wait out the pause until
  // a reset.
  if (refreshRounds_ >= policy_.maxRefreshRounds) return SocketEndAction::reconnect;
  ++refreshRounds_;
  return SocketEndAction::refresh;
}

void ReconnectingSocket::channelEnded(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode) {
  // Tested before endOf(), so an end that arrives while the socket does not run is neither logged
  // nor marked as handled.
  if (!running()) return;
  const std::optional<SocketEndAction> action = endOf(attempt, failure, closeCode);
  if (!action) return;
  // The reconnect case leaves the ended channel in channel_ until a later closeChannel() or
  // adopt(), so isOpen() would stay true without this.
  open_ = false;
  switch (*action) {
    case SocketEndAction::reconnect: scheduleReconnect(); return;
    case SocketEndAction::refresh:
      // The ended channel goes: the refresh's new attempt opens another.
      closeChannel();
      platform::spawn(refreshThenReconnect(attempt), policy_.tag);
      return;
    case SocketEndAction::stop:
      // Calling stop() here instead would advance generation_, and checkTokenAfterStop() would
      // then find its attempt stale and ignore a rejected token.
      cancelReconnect();
      closeChannel();
      if (hooks_.serverStopped) hooks_.serverStopped();
      if (policy_.refreshAfterStop) platform::spawn(checkTokenAfterStop(attempt), policy_.tag);
      return;
  }
}

QCoro::Task<> ReconnectingSocket::refreshThenReconnect(qint64 attempt) {
  const auto self = platform::guardOf(this);
  const RefreshResult result = co_await hooks_.refreshToken();
  // The socket may be destroyed or start a newer attempt during the refresh. self must be tested
  // first, because isCurrent() reads members.
  if (!self || !isCurrent(attempt)) co_return;
  switch (result) {
    case RefreshResult::invalidToken: refreshWasRejected(); break;
    case RefreshResult::success: hooks_.connect(); break;
    case RefreshResult::transient: scheduleReconnect(); break;
  }
}

QCoro::Task<> ReconnectingSocket::checkTokenAfterStop(qint64 attempt) {
  const auto self = platform::guardOf(this);
  const RefreshResult result = co_await hooks_.refreshToken();
  if (!self || !isCurrent(attempt)) co_return;
  // Otherwise the socket stays stopped: only its owner connects it again.
  if (result == RefreshResult::invalidToken) refreshWasRejected();
}

void ReconnectingSocket::scheduleReconnect() {
  if (!running()) return;
  if (hooks_.waiting) hooks_.waiting();
  reconnectTimer_.cancel();
  // Read before the count goes up: the first reconnect after a reset asks for pause(0), which
  // doublingPause() turns into 1 s.
  const std::chrono::milliseconds pause = policy_.pause(reconnectsInARow_);
  // The cap of 1 << 20 keeps the counter from overflowing int however long the server stays away.
  reconnectsInARow_ = std::min(reconnectsInARow_ + 1, 1 << 20);
  reconnectTimer_ = scheduler_->singleShot(pause, [this] {
    // The callback checks no attempt number, so an owner that connects by itself must call
    // cancelReconnect(), or this timer starts yet another attempt.
    if (running()) hooks_.connect();
  });
}

void ReconnectingSocket::stop() {
  // Makes late notices and suspended refreshes stale, even if the owner starts the socket again
  // before they finish.
  ++generation_;
  cancelReconnect();
  closeChannel();
}

void ReconnectingSocket::refreshWasRejected() {
  // The socket is already stopped when the owner hears of it, so an attempt started from the hook
  // is not undone here.
  stop();
  if (hooks_.refreshRejected) hooks_.refreshRejected();
}

void ReconnectingSocket::resetRounds() {
  reconnectsInARow_ = 0;
  refreshRounds_ = 0;
}

}  // namespace corvel
