/*
 * Runs the store's event connection on a ReconnectingSocket and turns its text frames into
 * eventReceived signals. The starters lead to connectStoreSocket(), which takes a new attempt
 * number and spawns runAttempt() to refresh the token if needed, read it and open the channel.
 * From then on the skeleton decides about reconnects and calls back through the hooks. storeId_
 * and disposed_ decide whether anything runs at all, and state changes reach the owner through
 * onState_.
 */
#include "app/services/store_event_socket.h"

#include "app/auth/session_state.h"
#include "app/core/config/base_urls.h"
#include "app/core/net/path_segment.h"
#include "app/services/socket_session.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

const QString wsTag = QStringLiteral("[ws] ");

// The empty logFailure makes the skeleton log failed handshakes with its own
// logHandshakeFailure().
ReconnectPolicy storeReconnectPolicy() {
  return ReconnectPolicy{
      .pause = [](int n) { return doublingPause(n, std::chrono::seconds(storeSocketMaxBackoffSeconds)); },
      .maxRefreshRounds = storeSocketMaxAuthRetries,
      .actionFor = tokenRefreshingEndAction,
      .logFailure = {},
      .framesReset = true,
      .refreshAfterStop = true,
      .tag = wsTag,
  };
}

}  // namespace

QUrl storeSocketUrl(const QString& storeId) {
  // StrictMode makes a malformed address an invalid QUrl, where the default mode would try to
  // correct it.
  return QUrl(wsBaseUrl() + QStringLiteral("/ws/") + pathSegment(storeId), QUrl::StrictMode);
}

// The hooks capture this, and reconnect_ takes parts_.scheduler while it is constructed, so parts_
// must be initialised before it.
StoreEventSocket::StoreEventSocket(StoreEventSocketParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      reconnect_(storeReconnectPolicy(),
                 SocketHooks{
                     .running = [this] { return !disposed_ && storeId_.has_value(); },
                     .connect = [this] { connectStoreSocket(); },
                     .refreshToken = [this] { return parts_.refreshToken(); },
                     .opened = [this] { report(WsConnectionState::connected); },
                     .text = [this](const QString& text) { onFrame(&text); },
                     .binary = [this] { onFrame(nullptr); },
                     .waiting = [this] { report(WsConnectionState::disconnected); },
                     .serverStopped = [this] { report(WsConnectionState::disconnected); },
                     .refreshRejected =
                         [this] {
                           report(WsConnectionState::disconnected);
                           if (parts_.onAuthLost) parts_.onAuthLost();
                         },
                 },
                 parts_.scheduler) {}

StoreEventSocket::~StoreEventSocket() {
  // With disposed_ set the running hook answers false, so the skeleton starts nothing while this
  // object is being torn down.
  disposed_ = true;
  onState_ = nullptr;
}

int StoreEventSocket::backoffSeconds() const {
  // Whole seconds, fractions dropped: after two reconnects in a row a pause of 4000 ms gives 4,
  // unless the policy's limit is lower.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(reconnect_.nextPause()).count());
}

// ---- the starters ----------------------------------------------------------------------------

void StoreEventSocket::startStoreSocket(QString storeId, StoreSocketStateCallback onState) {
  storeId_ = std::move(storeId);
  onState_ = std::move(onState);
  // Only the refresh rounds start over; the count of reconnects in a row, and with it the next
  // pause, carries over from before.
  reconnect_.resetRefreshRounds();
  connectStoreSocket();
}

void StoreEventSocket::restartStoreSocket() {
  // Without a store id there is nothing to restart: the socket was never started or was stopped
  // since.
  if (disposed_ || !storeId_) return;
  resetRounds();
  connectStoreSocket();
}

void StoreEventSocket::stopStoreSocket() {
  // Advances the generation, so an attempt still waiting for its token is stale when it resumes.
  // Clearing storeId_ next also keeps restartStoreSocket() from reviving the socket.
  reconnect_.stop();
  storeId_.reset();
  resetRounds();
  report(WsConnectionState::disconnected);
}

void StoreEventSocket::dispose() {
  disposed_ = true;
  // The state's provider goes with the same container: a disposed socket reports nothing.
  onState_ = nullptr;
  stopStoreSocket();
}

// ---- connect ---------------------------------------------------------------------------------

void StoreEventSocket::connectStoreSocket() {
  if (disposed_ || !storeId_) return;
  // Taken before the cleanup and the spawn, so from here on results of earlier attempts no longer
  // count.
  const qint64 attempt = reconnect_.newAttempt();
  // This attempt replaces whatever the last one left: no second live socket, no second timer.
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
  platform::spawn(runAttempt(attempt), wsTag);
}

// Each co_await may outlast this object or the attempt, so self and then isCurrent() are tested
// after each one, before any member is used.
QCoro::Task<> StoreEventSocket::runAttempt(qint64 attempt) {
  const auto self = platform::guardOf(this);
  if (parts_.shouldStop()) {
    // The store id stays set, so restartStoreSocket() can connect once the condition has passed.
    closeQuietly();
    co_return;
  }
  report(WsConnectionState::connecting);
  const bool expiring = co_await parts_.needsRefresh();
  if (!self || !isCurrent(attempt)) co_return;
  if (expiring) {
    const RefreshResult result = co_await parts_.refreshToken();
    if (!self || !isCurrent(attempt)) co_return;
    // Only a rejected token ends the attempt. After a transient failure it goes on with the stored
    // token, and a refusal by the server then takes the usual path through channelEnded().
    if (result == RefreshResult::invalidToken) {
      reconnect_.refreshWasRejected();
      co_return;
    }
  }
  // Asked again because the answer may have changed while the expiry check or the refresh was
  // pending.
  if (parts_.shouldStop()) {
    closeQuietly();
    co_return;
  }
  const std::optional<QString> token = co_await parts_.readToken();
  if (!self || !isCurrent(attempt)) co_return;
  // *storeId_ relies on the check just above, since stopStoreSocket() can empty it while the token
  // is being read.
  OpenedWebSocket opened = openThrough(parts_.opener, storeSocketUrl(*storeId_), token);
  if (opened.failure) {
    // No channel was adopted, so the failure is reported by hand and gets the same refresh or
    // pause as one from a live channel.
    reconnect_.channelEnded(attempt, &*opened.failure, std::nullopt);
    co_return;
  }
  reconnect_.adopt(attempt, std::move(opened.channel));
}

void StoreEventSocket::onFrame(const QString* text) {
  // A frame of any kind proves the connection, so binary frames and unknown events report it too,
  // though neither is emitted.
  report(WsConnectionState::connected);
  if (!text) return;
  const WsEvent event = parseWsEvent(*text);
  if (event.type != WsEventType::unknown) Q_EMIT eventReceived(event);
}

// ---- stopping --------------------------------------------------------------------------------

void StoreEventSocket::closeQuietly() {
  // Unlike stopStoreSocket() this keeps the generation, the store id and the counters.
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
  report(WsConnectionState::disconnected);
}

void StoreEventSocket::report(WsConnectionState state) {
  if (onState_) onState_(state);
}

// ---- the providers ---------------------------------------------------------------------------

std::shared_ptr<StoreEventSocket> buildStoreEventSocket(platform::Ref ref) {
  // The session's parts are read when the socket uses them: the session controller is built on
  // the session's services, which reach this socket, and a container that only listens to the
  // store's events needs no session until a starter starts the socket.
  platform::ProviderContainer& container = ref.container();
  // The callback holds the container by reference, so the container must outlive the socket.
  auto socket = std::make_shared<StoreEventSocket>(
      sessionSocketParts(ref, storeSocketRefreshMargin, "[ws] ", [&container] {
        return container.read(mustChangePasswordProvider) || container.read(termsRequiredProvider);
      }));
  // Weak, so that the listener and the dispose callback do not keep the socket alive.
  const std::weak_ptr<StoreEventSocket> weak = socket;
  ref.listen(mustChangePasswordProvider, [weak](const std::optional<bool>& previous, bool next) {
    // Only a change from true to false restarts. A first value (no previous) or a change to true
    // returns here.
    if (!previous.value_or(false) || next) return;
    if (const auto alive = weak.lock()) alive->restartStoreSocket();
  });
  // Others may still hold the shared_ptr, so disposal stops the socket explicitly instead of
  // waiting for its destructor.
  ref.onDispose([weak] {
    if (const auto alive = weak.lock()) alive->dispose();
  });
  return socket;
}

const platform::Provider<std::shared_ptr<StoreEventSocket>> storeEventSocketProvider{
    buildStoreEventSocket, {.name = QStringLiteral("storeEventSocketProvider")}};

// The callback refers to the container and must not be called after it is gone; dispose() drops
// the copy that the socket holds.
StoreSocketStateCallback storeSocketStateWriter(platform::ProviderContainer& container) {
  return [&container](WsConnectionState state) { container.notifier(storeSocketStateProvider).set(state); };
}

}  // namespace corvel
