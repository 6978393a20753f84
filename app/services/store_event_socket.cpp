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

ReconnectPolicy storeReconnectPolicy() {
  return ReconnectPolicy{
      .pause = [](int n) { return doublingPause(n, std::chrono::seconds(storeSocketMaxBackoffSeconds)); },
      .maxRefreshRounds = storeSocketMaxAuthRetries,
      .actionFor = tokenRefreshingEndAction,
      .logFailure = {},
  };
}

}  // namespace

QUrl storeSocketUrl(const QString& storeId) {
  return QUrl(wsBaseUrl() + QStringLiteral("/ws/") + pathSegment(storeId), QUrl::StrictMode);
}

StoreEventSocket::StoreEventSocket(StoreEventSocketParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), reconnect_(storeReconnectPolicy(), parts_.scheduler) {}

StoreEventSocket::~StoreEventSocket() {
  disposed_ = true;
  onState_ = nullptr;
}

int StoreEventSocket::backoffSeconds() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(reconnect_.nextPause()).count());
}

// ---- the starters ----------------------------------------------------------------------------

void StoreEventSocket::startStoreSocket(QString storeId, StoreSocketStateCallback onState) {
  storeId_ = std::move(storeId);
  onState_ = std::move(onState);
  reconnect_.resetRefreshRounds();
  connectStoreSocket();
}

void StoreEventSocket::restartStoreSocket() {
  if (disposed_ || !storeId_) return;
  reconnect_.cancelReconnect();
  resetRounds();
  reconnect_.closeChannel();
  connectStoreSocket();
}

void StoreEventSocket::stopStoreSocket() {
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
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

void StoreEventSocket::resetRounds() {
  reconnect_.resetPause();
  reconnect_.resetRefreshRounds();
}

// ---- connect ---------------------------------------------------------------------------------

bool StoreEventSocket::isCurrent(qint64 attempt) const {
  return !disposed_ && storeId_ && reconnect_.generation() == attempt;
}

void StoreEventSocket::connectStoreSocket() {
  if (disposed_ || !storeId_) return;
  const qint64 attempt = reconnect_.newAttempt();
  // This attempt replaces whatever the last one left: no second live socket, no second timer.
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
  platform::spawn(runAttempt(attempt), wsTag);
}

QCoro::Task<> StoreEventSocket::runAttempt(qint64 attempt) {
  const auto self = platform::guardOf(this);
  if (parts_.shouldStop()) {
    closeQuietly();
    co_return;
  }
  report(WsConnectionState::connecting);
  const bool expiring = co_await parts_.needsRefresh();
  if (!self || !isCurrent(attempt)) co_return;
  if (expiring) {
    const RefreshResult result = co_await parts_.refreshToken();
    if (!self || !isCurrent(attempt)) co_return;
    if (result == RefreshResult::invalidToken) {
      stopAndSignOut();
      co_return;
    }
  }
  if (parts_.shouldStop()) {
    closeQuietly();
    co_return;
  }
  const std::optional<QString> token = co_await parts_.readToken();
  if (!self || !isCurrent(attempt)) co_return;
  OpenedWebSocket opened = openThrough(parts_.opener, storeSocketUrl(*storeId_), token);
  if (opened.failure) {
    handleStoreSocketClose(attempt, &*opened.failure, std::nullopt);
    co_return;
  }
  keepChannel(attempt, std::move(opened.channel));
}

void StoreEventSocket::keepChannel(qint64 attempt, WebSocketChannelPtr channel) {
  reconnect_.adopt(this, attempt, std::move(channel),
                   ChannelListener{
                       .opened = [this](qint64 at) { onOpened(at); },
                       .text = [this](qint64 at, const QString& text) { onFrame(at, &text); },
                       .binary = [this](qint64 at) { onFrame(at, nullptr); },
                       .ended = [this](qint64 at, const WebSocketFailure* failure,
                                       std::optional<int> closeCode) { handleStoreSocketClose(at, failure, closeCode); },
                   });
}

void StoreEventSocket::onOpened(qint64 attempt) {
  if (!isCurrent(attempt)) return;
  resetRounds();
  report(WsConnectionState::connected);
}

void StoreEventSocket::onFrame(qint64 attempt, const QString* text) {
  if (!isCurrent(attempt)) return;
  resetRounds();
  report(WsConnectionState::connected);
  if (!text) return;
  const WsEvent event = parseWsEvent(*text);
  if (event.type != WsEventType::unknown) Q_EMIT eventReceived(event);
}

// ---- close of an attempt ---------------------------------------------------------------------

void StoreEventSocket::handleStoreSocketClose(qint64 attempt, const WebSocketFailure* failure,
                                              std::optional<int> closeCode) {
  if (disposed_) return;
  const std::optional<SocketEndAction> action = reconnect_.endOf(attempt, failure, closeCode);
  if (!action) return;
  switch (*action) {
    case SocketEndAction::stop: platform::spawn(stopOnForbiddenClose(attempt), wsTag); return;
    case SocketEndAction::refresh: platform::spawn(refreshAndReconnect(attempt), wsTag); return;
    case SocketEndAction::reconnect: scheduleStoreReconnect(); return;
  }
}

QCoro::Task<> StoreEventSocket::stopOnForbiddenClose(qint64 attempt) {
  const auto self = platform::guardOf(this);
  closeQuietly();
  const RefreshResult result = co_await parts_.refreshToken();
  if (!self || !isCurrent(attempt)) co_return;
  // Otherwise it stays stopped with its store: a restart, a resume or Retry connects again.
  if (result == RefreshResult::invalidToken) stopAndSignOut();
}

QCoro::Task<> StoreEventSocket::refreshAndReconnect(qint64 attempt) {
  const auto self = platform::guardOf(this);
  const RefreshResult result = co_await parts_.refreshToken();
  if (!self || !isCurrent(attempt)) co_return;
  switch (result) {
    case RefreshResult::invalidToken: stopAndSignOut(); break;
    case RefreshResult::success:
      reconnect_.closeChannel();
      connectStoreSocket();
      break;
    case RefreshResult::transient: scheduleStoreReconnect(); break;
  }
}

void StoreEventSocket::scheduleStoreReconnect() {
  if (disposed_) return;
  report(WsConnectionState::disconnected);
  reconnect_.scheduleReconnect([this] {
    if (!disposed_) connectStoreSocket();
  });
}

// ---- stopping --------------------------------------------------------------------------------

void StoreEventSocket::closeQuietly() {
  reconnect_.cancelReconnect();
  reconnect_.closeChannel();
  report(WsConnectionState::disconnected);
}

void StoreEventSocket::stopAndSignOut() {
  closeQuietly();
  if (parts_.onAuthLost) parts_.onAuthLost();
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
  auto socket = std::make_shared<StoreEventSocket>(
      sessionSocketParts(ref, storeSocketRefreshMargin, "[ws] ", [&container] {
        return container.read(mustChangePasswordProvider) || container.read(termsRequiredProvider);
      }));
  const std::weak_ptr<StoreEventSocket> weak = socket;
  ref.listen(mustChangePasswordProvider, [weak](const std::optional<bool>& previous, bool next) {
    if (!previous.value_or(false) || next) return;
    if (const auto alive = weak.lock()) alive->restartStoreSocket();
  });
  ref.onDispose([weak] {
    if (const auto alive = weak.lock()) alive->dispose();
  });
  return socket;
}

const platform::Provider<std::shared_ptr<StoreEventSocket>> storeEventSocketProvider{
    buildStoreEventSocket, {.name = QStringLiteral("storeEventSocketProvider")}};

StoreSocketStateCallback storeSocketStateWriter(platform::ProviderContainer& container) {
  return [&container](WsConnectionState state) { container.notifier(storeSocketStateProvider).set(state); };
}

}  // namespace corvel
