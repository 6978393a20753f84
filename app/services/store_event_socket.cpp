#include "app/services/store_event_socket.h"

#include "app/auth/auth_providers.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/auth/token_refresher.h"
#include "app/auth/token_store.h"
#include "app/core/config/base_urls.h"
#include "app/core/net/path_segment.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace {

const QString wsTag = QStringLiteral("[ws] ");

}  // namespace

QUrl storeSocketUrl(const QString& storeId) {
  return QUrl(wsBaseUrl() + QStringLiteral("/ws/") + pathSegment(storeId), QUrl::StrictMode);
}

StoreEventSocket::StoreEventSocket(StoreEventSocketParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

StoreEventSocket::~StoreEventSocket() {
  disposed_ = true;
  onState_ = nullptr;
  reconnectTimer_.cancel();
  closeChannel();
}

// ---- the starters ----------------------------------------------------------------------------

void StoreEventSocket::startStoreSocket(QString storeId, StoreSocketStateCallback onState) {
  storeId_ = std::move(storeId);
  onState_ = std::move(onState);
  authRetries_ = 0;
  connectStoreSocket();
}

void StoreEventSocket::restartStoreSocket() {
  if (disposed_ || !storeId_) return;
  reconnectTimer_.cancel();
  backoffSeconds_ = 1;
  authRetries_ = 0;
  closeChannel();
  connectStoreSocket();
}

void StoreEventSocket::stopStoreSocket() {
  reconnectTimer_.cancel();
  closeChannel();
  storeId_.reset();
  backoffSeconds_ = 1;
  authRetries_ = 0;
  report(WsConnectionState::disconnected);
}

void StoreEventSocket::dispose() {
  disposed_ = true;
  // The state's provider goes with the same container: a disposed socket reports nothing.
  onState_ = nullptr;
  stopStoreSocket();
}

// ---- connect ---------------------------------------------------------------------------------

bool StoreEventSocket::isCurrent(qint64 attempt) const { return !disposed_ && storeId_ && generation_ == attempt; }

void StoreEventSocket::connectStoreSocket() {
  if (disposed_ || !storeId_) return;
  const qint64 attempt = ++generation_;
  // This attempt replaces whatever the last one left: no second live socket, no second timer.
  reconnectTimer_.cancel();
  closeChannel();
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
  closeChannel();
  channel_ = std::move(channel);
  WebSocketChannel* open = channel_.get();
  subscription_ << connect(open, &WebSocketChannel::opened, this, [this, attempt] {
    if (!isCurrent(attempt)) return;
    backoffSeconds_ = 1;
    authRetries_ = 0;
    report(WsConnectionState::connected);
  });
  subscription_ << connect(open, &WebSocketChannel::textReceived, this,
                           [this, attempt](const QString& text) { onFrame(attempt, &text); });
  subscription_ << connect(open, &WebSocketChannel::binaryReceived, this,
                           [this, attempt](const QByteArray&) { onFrame(attempt, nullptr); });
  subscription_ << connect(open, &WebSocketChannel::failed, this, [this, attempt](const WebSocketFailure& failure) {
    handleStoreSocketClose(attempt, &failure, std::nullopt);
  });
  subscription_ << connect(open, &WebSocketChannel::closed, this, [this, attempt](std::optional<int> closeCode) {
    handleStoreSocketClose(attempt, nullptr, closeCode);
  });
}

void StoreEventSocket::onFrame(qint64 attempt, const QString* text) {
  if (!isCurrent(attempt)) return;
  backoffSeconds_ = 1;
  authRetries_ = 0;
  report(WsConnectionState::connected);
  if (!text) return;
  const WsEvent event = parseWsEvent(*text);
  if (event.type != WsEventType::unknown) Q_EMIT eventReceived(event);
}

// ---- close of an attempt ---------------------------------------------------------------------

void StoreEventSocket::handleStoreSocketClose(qint64 attempt, const WebSocketFailure* failure,
                                              std::optional<int> closeCode) {
  if (disposed_ || attempt != generation_ || attempt == lastHandledGeneration_) return;
  lastHandledGeneration_ = attempt;
  if (failure) logHandshakeFailure(*failure);
  if (closeCode == forbiddenCloseCode) {
    platform::spawn(stopOnForbiddenClose(attempt), wsTag);
    return;
  }
  const bool tokenRefused = closeCode == tokenExpiredCloseCode || (failure && isAuthHandshakeFailure(*failure));
  if (tokenRefused && authRetries_ < storeSocketMaxAuthRetries) {
    ++authRetries_;
    platform::spawn(refreshAndReconnect(attempt), wsTag);
    return;
  }
  scheduleStoreReconnect();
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
      closeChannel();
      connectStoreSocket();
      break;
    case RefreshResult::transient: scheduleStoreReconnect(); break;
  }
}

void StoreEventSocket::scheduleStoreReconnect() {
  if (disposed_) return;
  report(WsConnectionState::disconnected);
  reconnectTimer_.cancel();
  reconnectTimer_ = parts_.scheduler->singleShot(std::chrono::seconds(backoffSeconds_), [this] {
    if (!disposed_) connectStoreSocket();
  });
  backoffSeconds_ = std::min(std::max(2 * backoffSeconds_, 1), storeSocketMaxBackoffSeconds);
}

// ---- stopping --------------------------------------------------------------------------------

void StoreEventSocket::closeQuietly() {
  reconnectTimer_.cancel();
  closeChannel();
  report(WsConnectionState::disconnected);
}

void StoreEventSocket::stopAndSignOut() {
  closeQuietly();
  if (parts_.onAuthLost) parts_.onAuthLost();
}

void StoreEventSocket::closeChannel() {
  for (const QMetaObject::Connection& connection : std::as_const(subscription_)) disconnect(connection);
  subscription_.clear();
  channel_.reset();
}

void StoreEventSocket::report(WsConnectionState state) {
  if (onState_) onState_(state);
}

// ---- the providers ---------------------------------------------------------------------------

namespace {

QCoro::Task<> signOutByForce(std::shared_ptr<SessionController> controller) { co_await controller->forceSignOut(); }

}  // namespace

std::shared_ptr<StoreEventSocket> buildStoreEventSocket(platform::Ref ref) {
  // The session's parts are read when the socket uses them: the session controller is built on
  // the session's services, which reach this socket, and a container that only listens to the
  // store's events needs no session until a starter starts the socket.
  platform::ProviderContainer& container = ref.container();
  WebSocketOptions options;
  options.scheduler = ref.read(sessionSchedulerProvider);
  auto socket = std::make_shared<StoreEventSocket>(StoreEventSocketParts{
      .readToken = [&container] { return container.read(tokenStoreProvider)->readAccessToken(); },
      .refreshToken = [&container] { return container.read(tokenRefresherProvider)->refreshOnce(); },
      .needsRefresh =
          [&container] {
            return container.read(tokenStoreProvider)->isAccessTokenExpiringWithin(storeSocketRefreshMargin);
          },
      .onAuthLost = [&container] { platform::spawn(signOutByForce(container.read(sessionControllerProvider)), wsTag); },
      .opener = [options](const QUrl& url,
                          const std::optional<QString>& token) { return openWebSocket(url, token, options); },
      .shouldStop =
          [&container] { return container.read(mustChangePasswordProvider) || container.read(termsRequiredProvider); },
      .scheduler = options.scheduler,
  });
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
