#pragma once
// The support chat's websocket: it tells the chat screen that something changed in the staff
// member's support conversation (a message, a resolve, a reopen), so that the screen reloads it
// over HTTP; it carries no content the screen uses. One per chat screen, made idle by the factory
// of supportSocketFactoryProvider, bound to the conversation once its inbox has loaded, and
// disposed with the screen.
//
// A lost connection comes back after 1, 2, 4, 8, 16, 30, 30 … seconds, back to 1 after a completed
// handshake or any frame. A refused token (close code 4001, a handshake answered 401 or 403) is
// refreshed and tried again at once, twice in a row at most. Close code 4003 stops the socket
// until it is reconnected by hand or bound to another conversation; a rejected refresh signs the
// user out. Without a token, or while a password change is pending, the socket stays idle.
//
// Every attempt takes a new generation; a step after an await goes on only while it is the
// current attempt of the same conversation and the socket is not disposed.

#include "app/features/support/support_event.h"
#include "app/services/open_web_socket.h"
#include "app/services/reconnecting_socket.h"
#include "app/services/socket_session.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

// A token that expires within this is refreshed before the socket opens.
inline constexpr std::chrono::milliseconds supportSocketRefreshMargin{60000};
// The longest pause between two reconnects, in seconds.
inline constexpr int supportSocketMaxBackoffSeconds = 30;
// Refresh-and-reconnect rounds in a row before a refused token falls back to the pause.
inline constexpr int supportSocketMaxRefreshRetries = 2;

// The conversation's socket address: the websocket base URL, "/ws/support/" and the inbox id as
// one percent-encoded path segment. The token is not part of it.
QUrl supportSocketUrl(const QString& inboxId);

// What the socket works with; it stops while a password change is pending.
using SupportSocketParts = SessionSocketParts;

class SupportSocket final : public QObject {
  Q_OBJECT

 public:
  explicit SupportSocket(SupportSocketParts parts, QObject* parent = nullptr);
  ~SupportSocket() override;

  // Connects to the conversation `inboxId`, the pause and the refresh rounds back at the start.
  // Nothing for an empty id, a disposed socket, or the conversation it is bound to while it has a
  // channel, is connecting or was stopped by the server.
  void bindSupportSocket(const QString& inboxId);
  // Connects again at once (also after the server stopped it), the pause back at 1 s. Nothing
  // when disposed or not bound.
  void reconnectSupportSocketNow();
  // For good: nothing of it acts and no event comes after it.
  void disposeSupportSocket();

  std::optional<QString> inboxId() const { return inboxId_; }
  bool isDisposed() const { return disposed_; }
  bool isStoppedByServer() const { return stoppedByServer_; }
  bool isConnecting() const { return connecting_; }
  bool hasChannel() const { return reconnect_.hasChannel(); }
  // The pause before the next scheduled reconnect, in seconds.
  int backoffSeconds() const;
  // Refresh-and-reconnect rounds in a row.
  int refreshRetries() const { return reconnect_.refreshRounds(); }

 Q_SIGNALS:
  // What the server reported; listeners that connect late miss earlier events.
  void supportEvents(corvel::SupportEvent event);

 private:
  void connectSupportSocket();
  [[nodiscard]] QCoro::Task<> runSupportAttempt(qint64 attempt, QString inboxId);
  bool isStale(qint64 attempt, const QString& inboxId) const;
  void onSupportFrame(const QString& text);
  void stopSupportSocket();
  void closeSupportChannel() { reconnect_.closeChannel(); }

  SupportSocketParts parts_;
  ReconnectingSocket reconnect_;
  std::optional<QString> inboxId_;
  bool disposed_ = false;
  bool stoppedByServer_ = false;
  bool connecting_ = false;
};

// Makes a new, idle support socket each time it is called.
using SupportSocketFactory = std::function<std::unique_ptr<SupportSocket>()>;

SupportSocketFactory buildSupportSocketFactory(platform::Ref ref);
// The factory on the session: its token store, the single refresh, the forced sign-out, and a stop
// while the password must change (the conversation stays reachable while terms are pending). The
// sockets it makes must not outlive the container.
extern const platform::Provider<SupportSocketFactory> supportSocketFactoryProvider;

}  // namespace corvel
