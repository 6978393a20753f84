#pragma once
// The one websocket to the service for the workplace the staff member is signed in to. It turns
// each text frame into a WsEvent (storeEventsProvider), reports its connection state through the
// state callback its starter gives (storeSocketStateProvider), refreshes the token through the
// session's single refresh when the server asks for it, and signs out when that refresh is
// rejected. Lost connections come back with a growing pause: 1, 2, 4, 8, 16, 30, 30 … seconds,
// back to 1 after any frame or completed handshake.
//
// Every attempt to connect gets a generation number; after each co_await an attempt goes on only
// while it is current (not disposed, a store id set, its generation the newest), so a stop, a
// restart or a newer attempt silently ends older ones, and late notices of a replaced channel are
// ignored. Connecting closes the channel it replaces and cancels a pending reconnect: there is
// never more than one live socket.

#include "app/services/open_web_socket.h"
#include "app/services/reconnecting_socket.h"
#include "app/services/socket_session.h"
#include "app/services/store_events.h"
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
inline constexpr std::chrono::milliseconds storeSocketRefreshMargin{60000};
// The longest pause between two reconnects, in seconds.
inline constexpr int storeSocketMaxBackoffSeconds = 30;
// Refresh-and-reconnect rounds in a row before a rejected token falls back to the pause.
inline constexpr int storeSocketMaxAuthRetries = 2;

// The store's socket address: the websocket base URL, "/ws/" and the store id as one
// percent-encoded path segment. The token is not part of it.
QUrl storeSocketUrl(const QString& storeId);

using StoreSocketStateCallback = std::function<void(WsConnectionState)>;

// What the socket works with; it stops while the session must change its password or must
// still accept the terms.
using StoreEventSocketParts = SessionSocketParts;

class StoreEventSocket final : public QObject {
  Q_OBJECT

 public:
  explicit StoreEventSocket(StoreEventSocketParts parts, QObject* parent = nullptr);
  ~StoreEventSocket() override;

  // Sets the store and the state callback, starts a new run of refresh rounds and connects. The
  // pause is not reset.
  void startStoreSocket(QString storeId, StoreSocketStateCallback onState);
  // With a store set (and not disposed): connects again at once, the pause back at 1 s.
  void restartStoreSocket();
  // Closes the socket and forgets the store; reports disconnected. The state callback stays.
  void stopStoreSocket();
  // Stops for good; no state is reported and no event is published after it.
  void dispose();

  std::optional<QString> storeId() const { return storeId_; }
  bool disposed() const { return disposed_; }
  // The pause before the next scheduled reconnect, in seconds.
  int backoffSeconds() const;

 Q_SIGNALS:
  // A store event from the server (never one of type unknown).
  void eventReceived(const corvel::WsEvent& event);

 private:
  void connectStoreSocket();
  [[nodiscard]] QCoro::Task<> runAttempt(qint64 attempt);
  bool isCurrent(qint64 attempt) const { return reconnect_.isCurrent(attempt); }
  void onFrame(const QString* text);
  // Cancels the timer, closes the channel and reports disconnected; the store id stays.
  void closeQuietly();
  void resetRounds() { reconnect_.resetRounds(); }
  void report(WsConnectionState state);

  StoreEventSocketParts parts_;
  ReconnectingSocket reconnect_;
  std::optional<QString> storeId_;
  bool disposed_ = false;
  StoreSocketStateCallback onState_;
};

std::shared_ptr<StoreEventSocket> buildStoreEventSocket(platform::Ref ref);
// The one store socket of the container, built on the session (token store, the single refresh,
// the forced sign-out, the password and terms flags). It restarts by itself when the
// must-change-password flag clears.
extern const platform::Provider<std::shared_ptr<StoreEventSocket>> storeEventSocketProvider;

// The state callback that the starters pass: writes each state into storeSocketStateProvider.
StoreSocketStateCallback storeSocketStateWriter(platform::ProviderContainer& container);

}  // namespace corvel
