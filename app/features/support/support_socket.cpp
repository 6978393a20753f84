/*
 * Keeps one websocket bound to a support inbox and turns its text frames into supportEvents.
 * Binding and reconnecting by hand both drop the old channel and start runSupportAttempt, which
 * refreshes the token if needed, reads it, opens the socket and hands the channel to reconnect_.
 * From there reconnect_ decides about retries and calls back through the hooks given in the
 * constructor. The flags disposed_, stoppedByServer_ and connecting_ are shared by all these paths
 * and decide whether a call or a resumed step may act.
 */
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

// The pause doubles up to the cap, so the step after 16 seconds is 30 and not 32.
ReconnectPolicy supportReconnectPolicy() {
  return ReconnectPolicy{
      .pause = [](int n) { return doublingPause(n, std::chrono::seconds(supportSocketMaxBackoffSeconds)); },
      .maxRefreshRounds = supportSocketMaxRefreshRetries,
      .actionFor = tokenRefreshingEndAction,
      .logFailure = logSupportHandshakeFailure,
      .framesReset = true,
      .refreshAfterStop = true,
      .tag = supportWsTag,
  };
}

}  // namespace

QUrl supportSocketUrl(const QString& inboxId) {
  // StrictMode yields an invalid QUrl for a malformed address instead of one that Qt has
  // tolerantly corrected.
  return QUrl(wsBaseUrl() + QStringLiteral("/ws/support/") + pathSegment(inboxId), QUrl::StrictMode);
}

// parts_ is declared before reconnect_ and so is filled first; with the members swapped,
// parts_.scheduler would be read before it exists.
SupportSocket::SupportSocket(SupportSocketParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      reconnect_(supportReconnectPolicy(),
                 SocketHooks{
                     .running = [this] { return !disposed_ && inboxId_.has_value(); },
                     .connect = [this] { connectSupportSocket(); },
                     .refreshToken = [this] { return parts_.refreshToken(); },
                     .opened = {},
                     .text = [this](const QString& text) { onSupportFrame(text); },
                     .binary = {},
                     .waiting = {},
                     // It stays closed until reconnected by hand or bound elsewhere.
                     .serverStopped = [this] { stoppedByServer_ = true; },
                     .refreshRejected =
                         [this] {
                           if (parts_.onAuthLost) parts_.onAuthLost();
                         },
                 },
                 parts_.scheduler) {}

SupportSocket::~SupportSocket() { disposed_ = true; }

int SupportSocket::backoffSeconds() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(reconnect_.nextPause()).count());
}

// ---- operations ------------------------------------------------------------------------------

void SupportSocket::bindSupportSocket(const QString& inboxId) {
  if (inboxId.isEmpty() || disposed_) return;
  // Being bound is not enough to skip: a socket left idle without a token, or waiting for a
  // scheduled reconnect, has no channel and is not connecting, so binding the same id again
  // connects at once.
  if (inboxId_ == inboxId && (reconnect_.hasChannel() || connecting_ || stoppedByServer_)) return;
  stoppedByServer_ = false;
  inboxId_ = inboxId;
  // A reconnect pending for the conversation before is not one for this one.
  reconnect_.cancelReconnect();
  closeSupportChannel();
  reconnect_.resetRounds();
  connectSupportSocket();
}

void SupportSocket::reconnectSupportSocketNow() {
  if (disposed_ || !inboxId_) return;
  stoppedByServer_ = false;
  reconnect_.cancelReconnect();
  reconnect_.resetRounds();
  closeSupportChannel();
  connectSupportSocket();
}

void SupportSocket::disposeSupportSocket() {
  // Set before the channel is closed, so whatever runs because of the close already finds the
  // socket disposed.
  disposed_ = true;
  reconnect_.cancelReconnect();
  closeSupportChannel();
}

// ---- connect ---------------------------------------------------------------------------------

bool SupportSocket::isStale(qint64 attempt, const QString& inboxId) const {
  // If attempt 4 for inbox a is still awaiting when b is bound and attempt 5 starts, attempt 4 is
  // stale on both the generation and the id.
  return disposed_ || reconnect_.generation() != attempt || inboxId_ != inboxId;
}

void SupportSocket::connectSupportSocket() {
  if (disposed_ || !inboxId_) return;
  const qint64 attempt = reconnect_.newAttempt();
  platform::spawn(runSupportAttempt(attempt, *inboxId_), supportWsTag);
}

// The id is taken by value: a reference to the one in inboxId_ would follow a later bind, and the
// comparison in isStale would then always match.
QCoro::Task<> SupportSocket::runSupportAttempt(qint64 attempt, QString inboxId) {
  const auto self = platform::guardOf(this);
  if (parts_.shouldStop()) {
    stopSupportSocket();
    co_return;
  }
  connecting_ = true;
  const bool expiring = co_await parts_.needsRefresh();
  // The guard turns false once the object is destroyed, so it must be tested after each await and
  // before any member is read, isStale included.
  if (!self) co_return;
  if (expiring) {
    // A stale attempt leaves connecting_ alone, since clearing it could mark a newer attempt as
    // idle while it still connects.
    if (isStale(attempt, inboxId)) co_return;
    const RefreshResult result = co_await parts_.refreshToken();
    if (!self || isStale(attempt, inboxId)) co_return;
    // Only a rejected token ends the attempt here; any other result goes on to read the stored
    // token.
    if (result == RefreshResult::invalidToken) {
      connecting_ = false;
      reconnect_.refreshWasRejected();
      co_return;
    }
  }
  // Asked again because the answer may have changed during the awaits above.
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
    // Held until the checks below, so that a destroyed or superseded attempt neither logs nor
    // schedules a retry.
    readFailure = std::current_exception();
  }
  if (!self || disposed_) co_return;
  if (readFailure) {
    if (isStale(attempt, inboxId)) co_return;
    debugLog("[support-ws] ", QStringLiteral("đọc token hỏng: ") + platform::describeError(readFailure));
    connecting_ = false;
    reconnect_.scheduleReconnect();
    co_return;
  }
  if (isStale(attempt, inboxId)) co_return;
  connecting_ = false;
  // Without a token it stays idle until it is bound again or reconnected.
  if (!token || token->isEmpty()) co_return;
  OpenedWebSocket opened = openThrough(parts_.opener, supportSocketUrl(inboxId), token);
  if (opened.failure) {
    debugLog("[support-ws] ", QStringLiteral("mở socket hỏng: ") + opened.failure->message());
    reconnect_.scheduleReconnect();
    co_return;
  }
  reconnect_.adopt(attempt, std::move(opened.channel));
}

void SupportSocket::onSupportFrame(const QString& text) {
  // A frame that does not parse into an event is dropped without a signal.
  if (const std::optional<SupportEvent> event = parseSupportEvent(text)) Q_EMIT supportEvents(*event);
}

// ---- stopping --------------------------------------------------------------------------------

void SupportSocket::stopSupportSocket() {
  // The bound id and stoppedByServer_ stay as they are, so binding the same inbox later can start
  // a new attempt.
  reconnect_.cancelReconnect();
  closeSupportChannel();
}

// ---- the factory -----------------------------------------------------------------------------

SupportSocketFactory buildSupportSocketFactory(platform::Ref ref) {
  platform::ProviderContainer& container = ref.container();
  // The conversation stays reachable while the terms are pending: only a password change stops it.
  const SupportSocketParts parts = sessionSocketParts(ref, supportSocketRefreshMargin, "[support-ws] ", [&container] {
    // Read from the container at each call, so a socket made earlier sees the current value. The
    // capture refers to the container itself, not to `ref`, which is gone once this function
    // returns.
    return container.read(mustChangePasswordProvider);
  });
  return [parts] { return std::make_unique<SupportSocket>(parts); };
}

const platform::Provider<SupportSocketFactory> supportSocketFactoryProvider{
    buildSupportSocketFactory, {.name = QStringLiteral("supportSocketFactoryProvider")}};

}  // namespace corvel
