#pragma once
// The reconnect skeleton that every socket of the app runs on (the store's event socket, the desk
// socket, the support socket); each socket is a policy on it plus the hooks it is told through.
// The skeleton holds:
//   - one current channel at a time, with the subscription to its notices;
//   - a generation number: each connection attempt takes a new one, and a notice or a step of an
//     older attempt is stale and does nothing; an end is handled once per attempt;
//   - what an end asks for, by the policy: a reconnect after the pause the policy gives for the
//     number of reconnects in a row; a refresh of the token (close code 4001, a refused
//     handshake) and a new attempt at once, with a count of rounds in a row that turns a refused
//     token into a plain reconnect once the policy's rounds are used up; the server's stop;
//   - a rejected refresh: the socket stops and the owner signs out (or stops for good);
//   - a completed handshake (and, by the policy, any frame) brings the pause and the rounds back
//     to the start.
// How a socket connects (its address, its token, when it must not) stays with the socket: it
// starts each attempt with newAttempt() and hands the opened channel to adopt(), or an opener's
// failure to channelEnded().

#include "app/auth/refresh_result.h"
#include "app/services/open_web_socket.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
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
  // Frames, like a completed handshake, bring the pause and the rounds back to the start.
  bool framesReset = true;
  // After the server's stop the token is refreshed once, so that a rejected one signs out.
  bool refreshAfterStop = true;
  // The tag of what the skeleton's own tasks log when they fail.
  QString tag = QStringLiteral("[ws] ");
};

// The service's rule for the store and support sockets: 4003 stops, 4001 or a handshake refused
// with 401 or 403 refreshes, anything else reconnects.
SocketEndAction tokenRefreshingEndAction(const WebSocketFailure* failure, std::optional<int> closeCode);
// 1, 2, 4, … seconds after n reconnects in a row, at most `limit`.
std::chrono::milliseconds doublingPause(int n, std::chrono::seconds limit);

// What the skeleton tells its owner and asks of it. Only running, connect and refreshToken are
// required.
struct SocketHooks {
  // Whether the socket runs (has its target, is neither stopped nor disposed): nothing of the
  // skeleton acts while it does not.
  std::function<bool()> running;
  // Starts a new attempt now (after a refresh, and when the reconnect timer fires).
  std::function<void()> connect;
  // The session's single refresh.
  std::function<QCoro::Task<RefreshResult>()> refreshToken;
  // The current channel's handshake completed.
  std::function<void()> opened;
  // A text frame, and a binary one, of the current channel.
  std::function<void(const QString& text)> text;
  std::function<void()> binary;
  // A reconnect was scheduled: the channel is gone until it fires.
  std::function<void()> waiting;
  // The server refused the socket; the channel is closed and no reconnect waits.
  std::function<void()> serverStopped;
  // The token's refresh was rejected; the skeleton has stopped (signing out is the owner's).
  std::function<void()> refreshRejected;
};

class ReconnectingSocket final : public QObject {
  Q_OBJECT

 public:
  // The scheduler runs the reconnect timer and must outlive this.
  ReconnectingSocket(ReconnectPolicy policy, SocketHooks hooks, platform::Scheduler* scheduler);
  ~ReconnectingSocket() override;

  // Starts an attempt: its generation.
  qint64 newAttempt() { return ++generation_; }
  qint64 generation() const { return generation_; }
  // Whether `attempt` is the newest one and the socket runs.
  bool isCurrent(qint64 attempt) const;

  // Makes `channel` the current one (closing the one before) and listens to its notices of
  // `attempt`.
  void adopt(qint64 attempt, WebSocketChannelPtr channel);
  // Drops the current channel and its subscription; it reports nothing more.
  void closeChannel();
  bool hasChannel() const { return channel_ != nullptr; }
  // The current channel completed its handshake and has not ended.
  bool isOpen() const { return open_; }

  // The end of `attempt` (its channel failed or closed, or its opener failed): does what the
  // policy asks for. Stale ends (an older attempt, one already handled, a socket that does not
  // run) do nothing.
  void channelEnded(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode);

  // Connects again after the policy's pause for the reconnects in a row so far, and counts one
  // more; replaces a pending reconnect. Nothing while the socket does not run.
  void scheduleReconnect();
  void cancelReconnect() { reconnectTimer_.cancel(); }

  // Every attempt so far stale, no reconnect pending, no channel.
  void stop();
  // stop(), then the owner's refreshRejected: for a refresh rejected before the socket opened.
  void refreshWasRejected();

  // The pause and the rounds back at the start.
  void resetRounds();
  void resetRefreshRounds() { refreshRounds_ = 0; }
  int reconnectsInARow() const { return reconnectsInARow_; }
  int refreshRounds() const { return refreshRounds_; }
  // The pause that the next reconnect waits.
  std::chrono::milliseconds nextPause() const { return policy_.pause(reconnectsInARow_); }

 private:
  bool running() const { return hooks_.running(); }
  void onOpened(qint64 attempt);
  void onFrame(qint64 attempt, const QString* text);
  // What the end of `attempt` asks for; none when it is stale. A refresh counts a round; one
  // beyond the policy's rounds becomes a reconnect. A failure of the handshake is logged.
  std::optional<SocketEndAction> endOf(qint64 attempt, const WebSocketFailure* failure, std::optional<int> closeCode);
  [[nodiscard]] QCoro::Task<> refreshThenReconnect(qint64 attempt);
  [[nodiscard]] QCoro::Task<> checkTokenAfterStop(qint64 attempt);

  ReconnectPolicy policy_;
  SocketHooks hooks_;
  platform::Scheduler* scheduler_;
  WebSocketChannelPtr channel_;
  QList<QMetaObject::Connection> subscription_;
  platform::TimerHandle reconnectTimer_;
  qint64 generation_ = 0;
  qint64 handledGeneration_ = -1;
  int reconnectsInARow_ = 0;
  int refreshRounds_ = 0;
  bool open_ = false;
};

}  // namespace corvel
