#pragma once
// The reconnect machinery that every socket of the app shares (the store's event socket, the desk
// socket, the support socket), each with its own policy:
//   - one current channel at a time, with the subscription to its notices;
//   - a generation number: each connection attempt takes a new one, and a notice or a step of an
//     older attempt is stale and does nothing; an end is handled once per attempt;
//   - the reconnect timer, with the pause the policy gives for the number of reconnects in a row;
//   - the count of refresh-and-reconnect rounds in a row, which turns a refused token into a
//     plain reconnect once the policy's rounds are used up.
// What a socket does with a frame, a stop or a refresh (and when the counts go back to the start)
// stays with the socket.

#include "app/services/open_web_socket.h"
#include "platform/async/scheduler.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace corvel {

// What a socket does after its channel ended.
enum class SocketEndAction {
  reconnect,  // after the pause
  refresh,    // refresh the token, then connect again at once
  stop,       // the server refused this socket: the socket's own stop
};

struct ReconnectPolicy {
  // The pause before a reconnect after `n` reconnects in a row (from 0).
  std::function<std::chrono::milliseconds(int n)> pause;
  // Refresh rounds in a row before a refused token falls back to the pause.
  int maxRefreshRounds = 2;
  // What an end with `failure` (none for a close) and `closeCode` (none without one) asks for.
  std::function<SocketEndAction(const WebSocketFailure* failure, std::optional<int> closeCode)> actionFor;
  // The debug line of a failed handshake; logHandshakeFailure ("[ws] ") when empty.
  std::function<void(const WebSocketFailure& failure)> logFailure;
};

// The service's rule for the store and support sockets: 4003 stops, 4001 or a handshake refused
// with 401 or 403 refreshes, anything else reconnects.
SocketEndAction tokenRefreshingEndAction(const WebSocketFailure* failure, std::optional<int> closeCode);
// 1, 2, 4, … seconds after n reconnects in a row, at most `limit`.
std::chrono::milliseconds doublingPause(int n, std::chrono::seconds limit);

// What the owning socket hears of its current channel; each notice carries its attempt.
struct ChannelListener {
  std::function<void(qint64 attempt)> opened;
  std::function<void(qint64 attempt, const QString& text)> text;
  // Empty: binary frames are not listened to.
  std::function<void(qint64 attempt)> binary;
  std::function<void(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode)> ended;
};

class ReconnectingSocket final {
 public:
  // The scheduler runs the reconnect timer and must outlive this.
  ReconnectingSocket(ReconnectPolicy policy, platform::Scheduler* scheduler);
  ~ReconnectingSocket();
  ReconnectingSocket(const ReconnectingSocket&) = delete;
  ReconnectingSocket& operator=(const ReconnectingSocket&) = delete;

  // Starts an attempt: its generation.
  qint64 newAttempt() { return ++generation_; }
  // Makes every attempt so far stale, without starting one.
  void endAttempts() { ++generation_; }
  qint64 generation() const { return generation_; }

  // Makes `channel` the current one (closing the one before) and passes its notices of `attempt`
  // to the listener, in `context` (the owning socket).
  void adopt(QObject* context, qint64 attempt, WebSocketChannelPtr channel, const ChannelListener& listener);
  // Drops the current channel and its subscription; it reports nothing more.
  void closeChannel();
  bool hasChannel() const { return channel_ != nullptr; }

  // What the end of `attempt` asks for; none when it is stale (an older attempt, or one whose end
  // was handled). A refresh counts a round; one beyond the policy's rounds becomes a reconnect. A
  // failure of the handshake is logged.
  std::optional<SocketEndAction> endOf(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode);

  // Runs `reconnect` after the policy's pause for the reconnects in a row so far, and counts one
  // more; replaces a pending reconnect.
  void scheduleReconnect(std::function<void()> reconnect);
  void cancelReconnect() { reconnectTimer_.cancel(); }

  // The pause and the rounds back at the start.
  void resetPause() { reconnectsInARow_ = 0; }
  void resetRefreshRounds() { refreshRounds_ = 0; }
  int reconnectsInARow() const { return reconnectsInARow_; }
  int refreshRounds() const { return refreshRounds_; }
  // The pause that the next reconnect waits.
  std::chrono::milliseconds nextPause() const { return policy_.pause(reconnectsInARow_); }

 private:
  ReconnectPolicy policy_;
  platform::Scheduler* scheduler_;
  WebSocketChannelPtr channel_;
  QList<QMetaObject::Connection> subscription_;
  platform::TimerHandle reconnectTimer_;
  qint64 generation_ = 0;
  qint64 handledGeneration_ = -1;
  int reconnectsInARow_ = 0;
  int refreshRounds_ = 0;
};

}  // namespace corvel
