#include "app/features/support/support_socket.h"

#include "app/auth/session_state.h"
#include "app/core/config/base_urls.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/path_segment.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {
namespace {

const QString supportWsTag = QStringLiteral("[support-ws] ");

void logSupportHandshakeFailure(const WebSocketFailure& failure) {
  if (!failure.duringHandshake()) return;
  debugLog("[support-ws] ", QStringLiteral("bắt tay hỏng: ") + failure.kindName() + handshakeStatusSuffix(failure) +
                                QStringLiteral(": ") + failure.message());
}

ReconnectPolicy supportReconnectPolicy() {
  return ReconnectPolicy{
      .pause = [](int n) { return doublingPause(n, std::chrono::seconds(supportSocketMaxBackoffSeconds)); },
      .maxRefreshRounds = supportSocketMaxRefreshRetries,
      .actionFor = tokenRefreshingEndAction,
      .logFailure = logSupportHandshakeFailure,
  };
}

}  // namespace

QUrl supportSocketUrl(const QString& inboxId) {
  return QUrl(wsBaseUrl() + QStringLiteral("/ws/support/") + pathSegment(inboxId), QUrl::StrictMode);
}

SupportSocket::SupportSocket(SupportSocketParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), reconnect_(supportReconnectPolicy(), parts_.scheduler) {}

SupportSocket::~SupportSocket() { disposed_ = true; }

int SupportSocket::backoffSeconds() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(reconnect_.nextPause()).count());
}

// ---- operations ------------------------------------------------------------------------------

void SupportSocket::bindSupportSocket(const QString& inboxId) {
  if (inboxId.isEmpty() || disposed_) return;
  if (inboxId_ == inboxId && (reconnect_.hasChannel() || connecting_ || stoppedByServer_)) return;
  stoppedByServer_ = false;
  inboxId_ = inboxId;
  // A reconnect pending for the conversation before is not one for this one.
  reconnect_.cancelReconnect();
  closeSupportChannel();
  resetSupportRounds();
  connectSupportSocket();
}

void SupportSocket::reconnectSupportSocketNow() {
  if (disposed_ || !inboxId_) return;
  stoppedByServer_ = false;
  reconnect_.cancelReconnect();
  resetSupportRounds();
  closeSupportChannel();
  connectSupportSocket();
}

void SupportSocket::disposeSupportSocket() {
  disposed_ = true;
  reconnect_.cancelReconnect();
  closeSupportChannel();
}

void SupportSocket::resetSupportRounds() {
  reconnect_.resetPause();
  reconnect_.resetRefreshRounds();
}

// ---- connect ---------------------------------------------------------------------------------

bool SupportSocket::isStale(qint64 attempt, const QString& inboxId) const {
  return disposed_ || reconnect_.generation() != attempt || inboxId_ != inboxId;
}

void SupportSocket::connectSupportSocket() {
  if (disposed_ || !inboxId_) return;
  const qint64 attempt = reconnect_.newAttempt();
  platform::spawn(runSupportAttempt(attempt, *inboxId_), supportWsTag);
}

QCoro::Task<> SupportSocket::runSupportAttempt(qint64 attempt, QString inboxId) {
  const auto self = platform::guardOf(this);
  if (parts_.shouldStop()) {
    stopSupportSocket();
    co_return;
  }
  connecting_ = true;
  const bool expiring = co_await parts_.needsRefresh();
  if (!self) co_return;
  if (expiring) {
    if (isStale(attempt, inboxId)) co_return;
    const RefreshResult result = co_await parts_.refreshToken();
    if (!self || isStale(attempt, inboxId)) co_return;
    if (result == RefreshResult::invalidToken) {
      connecting_ = false;
      supportSocketAuthLost();
      co_return;
    }
  }
  if (parts_.shouldStop()) {
    connecting_ = false;
    stopSupportSocket();
    co_return;
  }
  std::optional<QString> token;
  std::exception_ptr readFailure;
  try {
    token = co_await parts_.readToken();
  } catch (...) {
    readFailure = std::current_exception();
  }
  if (!self || disposed_) co_return;
  if (readFailure) {
    if (isStale(attempt, inboxId)) co_return;
    debugLog("[support-ws] ", QStringLiteral("đọc token hỏng: ") + platform::describeError(readFailure));
    connecting_ = false;
    scheduleSupportReconnect();
    co_return;
  }
  if (isStale(attempt, inboxId)) co_return;
  connecting_ = false;
  // Without a token it stays idle until it is bound again or reconnected.
  if (!token || token->isEmpty()) co_return;
  OpenedWebSocket opened = openThrough(parts_.opener, supportSocketUrl(inboxId), token);
  if (opened.failure) {
    debugLog("[support-ws] ", QStringLiteral("mở socket hỏng: ") + opened.failure->message());
    scheduleSupportReconnect();
    co_return;
  }
  keepSupportChannel(attempt, std::move(opened.channel));
}

void SupportSocket::keepSupportChannel(qint64 attempt, WebSocketChannelPtr channel) {
  reconnect_.adopt(this, attempt, std::move(channel),
                   ChannelListener{
                       .opened = [this](qint64 at) { onSupportOpened(at); },
                       .text = [this](qint64 at, const QString& text) { onSupportFrame(at, &text); },
                       .binary = [this](qint64 at) { onSupportFrame(at, nullptr); },
                       .ended =
                           [this](qint64 at, const WebSocketFailure* failure, std::optional<int> closeCode) {
                             handleSupportSocketClose(at, failure, closeCode);
                           },
                   });
}

void SupportSocket::onSupportOpened(qint64 attempt) {
  if (disposed_ || attempt != reconnect_.generation()) return;
  resetSupportRounds();
}

void SupportSocket::onSupportFrame(qint64 attempt, const QString* text) {
  if (disposed_ || attempt != reconnect_.generation()) return;
  resetSupportRounds();
  if (!text) return;
  if (const std::optional<SupportEvent> event = parseSupportEvent(*text)) Q_EMIT supportEvents(*event);
}

// ---- close of an attempt ---------------------------------------------------------------------

void SupportSocket::handleSupportSocketClose(qint64 attempt, const WebSocketFailure* failure,
                                             std::optional<int> closeCode) {
  if (disposed_ || !inboxId_) return;
  const std::optional<SocketEndAction> action = reconnect_.endOf(attempt, failure, closeCode);
  if (!action) return;
  switch (*action) {
    case SocketEndAction::stop: platform::spawn(handleSupportStopCode(attempt, *inboxId_), supportWsTag); return;
    case SocketEndAction::refresh:
      closeSupportChannel();
      platform::spawn(refreshAndReconnectSupport(attempt, *inboxId_), supportWsTag);
      return;
    case SocketEndAction::reconnect: scheduleSupportReconnect(); return;
  }
}

QCoro::Task<> SupportSocket::refreshAndReconnectSupport(qint64 attempt, QString inboxId) {
  const auto self = platform::guardOf(this);
  const RefreshResult result = co_await parts_.refreshToken();
  if (!self || isStale(attempt, inboxId)) co_return;
  switch (result) {
    case RefreshResult::invalidToken: supportSocketAuthLost(); break;
    case RefreshResult::success: connectSupportSocket(); break;
    case RefreshResult::transient: scheduleSupportReconnect(); break;
  }
}

QCoro::Task<> SupportSocket::handleSupportStopCode(qint64 attempt, QString inboxId) {
  const auto self = platform::guardOf(this);
  stoppedByServer_ = true;
  reconnect_.cancelReconnect();
  closeSupportChannel();
  const RefreshResult result = co_await parts_.refreshToken();
  if (!self || isStale(attempt, inboxId)) co_return;
  // Whatever the refresh gave, it stays closed until reconnected by hand or bound elsewhere.
  if (result == RefreshResult::invalidToken) supportSocketAuthLost();
}

void SupportSocket::scheduleSupportReconnect() {
  if (disposed_) return;
  reconnect_.scheduleReconnect([this] {
    if (!disposed_) connectSupportSocket();
  });
}

// ---- stopping --------------------------------------------------------------------------------

void SupportSocket::stopSupportSocket() {
  reconnect_.cancelReconnect();
  closeSupportChannel();
}

void SupportSocket::supportSocketAuthLost() {
  reconnect_.cancelReconnect();
  closeSupportChannel();
  if (parts_.onAuthLost) parts_.onAuthLost();
}

// ---- the factory -----------------------------------------------------------------------------

SupportSocketFactory buildSupportSocketFactory(platform::Ref ref) {
  platform::ProviderContainer& container = ref.container();
  // The conversation stays reachable while the terms are pending: only a password change stops it.
  const SupportSocketParts parts = sessionSocketParts(ref, supportSocketRefreshMargin, "[support-ws] ", [&container] {
    return container.read(mustChangePasswordProvider);
  });
  return [parts] { return std::make_unique<SupportSocket>(parts); };
}

const platform::Provider<SupportSocketFactory> supportSocketFactoryProvider{
    buildSupportSocketFactory, {.name = QStringLiteral("supportSocketFactoryProvider")}};

}  // namespace corvel
