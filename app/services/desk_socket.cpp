/*
 * Keeps one web socket open for the desk machine and turns its text frames into push messages.
 * connectDeskSocket reads the token, opens the channel and hands it to reconnect_, which calls
 * back through the hooks to connect again, refresh the token or stop. deskEndAction decides
 * between these by how the channel ended. stopped_ is the switch they share: it is set by a stop
 * and cleared only by startDeskSocket.
 */
#include "app/services/desk_socket.h"

#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/path_segment.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace corvel {
namespace {

const QString deskSocketTag = QStringLiteral("[desk] ");

}  // namespace

QUrl deskSocketUri(const QString& baseUrl, const QString& machineCode) {
  // Strict parsing leaves the URL invalid when the text is malformed, where the tolerant mode
  // would try to correct it.
  return QUrl(baseUrl + QStringLiteral("/ws/desk/") + pathSegment(machineCode), QUrl::StrictMode);
}

std::chrono::milliseconds deskBackoff(int n) {
  // The clamp keeps the shift within 0 to 6 however long the failures go on: n = 3 gives 8 s, and
  // n = 6 or more gives 64 s before the cap of deskMaxBackoff.
  const std::chrono::seconds delay{qint64(1) << std::clamp(n, 0, 6)};
  return std::min<std::chrono::milliseconds>(delay, deskMaxBackoff);
}

// The close code is looked at before the failure. A handshake refused with 403 gives dungHan like
// forbiddenCloseCode does, other auth refusals give lamMoiToken, and all the rest, including
// neither a failure nor a code, gives noiLai.
ViecSauKhiDong closeActionFor(const WebSocketFailure* failure, std::optional<int> closeCode) {
  if (closeCode == forbiddenCloseCode) return ViecSauKhiDong::dungHan;
  if (closeCode == tokenExpiredCloseCode) return ViecSauKhiDong::lamMoiToken;
  if (failure && isAuthHandshakeFailure(*failure)) {
    return failure->httpStatus() == 403 ? ViecSauKhiDong::dungHan : ViecSauKhiDong::lamMoiToken;
  }
  return ViecSauKhiDong::noiLai;
}

namespace {

// The session's refresh as the skeleton takes it: refreshed, rejected, or failed for now.
QCoro::Task<RefreshResult> deskRefresh(std::function<QCoro::Task<std::optional<bool>>()> refresh) {
  // The reverse of refreshDeskToken's mapping: none becomes transient, so a refresh that failed
  // for now is not taken for a rejection.
  const std::optional<bool> refreshed = co_await refresh();
  if (!refreshed) co_return RefreshResult::transient;
  co_return *refreshed ? RefreshResult::success : RefreshResult::invalidToken;
}

SocketEndAction deskEndAction(const WebSocketFailure* failure, std::optional<int> closeCode) {
  switch (closeActionFor(failure, closeCode)) {
    case ViecSauKhiDong::dungHan: return SocketEndAction::stop;
    case ViecSauKhiDong::lamMoiToken: return SocketEndAction::refresh;
    case ViecSauKhiDong::noiLai: break;
  }
  return SocketEndAction::reconnect;
}

}  // namespace

std::optional<PushMessage> parsePushMessage(const QString& text) {
  // Text that is not a JSON object gives no message. An object without "data", "title" or "body"
  // still gives one, with the defaults in their place.
  const nlohmann::json json = parseJsonOrNull(text);
  const LenientJsonReader frame(json);
  if (!frame.isObject()) return std::nullopt;
  PushMessage message;
  const LenientJsonReader data = frame.at("data");
  if (data.isObject()) {
    // Each value in its plain text form: a text as it is, anything else as its JSON text (12, true).
    for (const auto& [key, value] : data.value().items()) {
      const LenientJsonReader field(value);
      // Null values are left out: {"id": 12, "note": null} gives one entry, "id" with the text
      // "12".
      if (!field.isNull()) message.data.insert(QString::fromStdString(key), field.textForm());
    }
  }
  message.title = frame.text("title").value_or(message.title);
  message.body = frame.text("body").value_or(message.body);
  return message;
}

// `parts` has been moved from by the time reconnect_ is built, so the scheduler comes from parts_,
// which must be declared before reconnect_. The hooks hold `this` and read parts_ when they are
// called.
DeskSocket::DeskSocket(DeskSocketParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      reconnect_(ReconnectPolicy{.pause = deskBackoff,
                                 .maxRefreshRounds = deskSocketMaxRefreshStreak,
                                 .actionFor = deskEndAction,
                                 .logFailure = {},
                                 .framesReset = false,
                                 .refreshAfterStop = false,
                                 .tag = deskSocketTag},
                 SocketHooks{
                     .running = [this] { return !stopped_; },
                     .connect = [this] { platform::spawn(connectDeskSocket(), deskSocketTag); },
                     .refreshToken = [this] { return deskRefresh(parts_.refreshToken); },
                     .opened = {},
                     .text = [this](const QString& text) { onDeskSocketMessage(text); },
                     .binary = {},
                     .waiting = {},
                     // The server's refusal of the machine, or of its refresh token, stops it for good.
                     .serverStopped = [this] { stopDeskSocket(); },
                     .refreshRejected = [this] { stopDeskSocket(); },
                 },
                 parts_.scheduler) {}

// The hooks point back into this object, so reconnect_ is stopped before the members go.
DeskSocket::~DeskSocket() { stopDeskSocket(); }

QCoro::Task<> DeskSocket::startDeskSocket() {
  // Cleared first, since connectDeskSocket returns at once while stopped_ is set. This also lets a
  // stopped socket be started again.
  stopped_ = false;
  co_await connectDeskSocket();
}

QCoro::Task<> DeskSocket::connectDeskSocket() {
  if (stopped_) co_return;
  const auto self = platform::guardOf(this);
  // A connection is being made now, so a reconnect still pending must not start a second one.
  reconnect_.cancelReconnect();
  const std::optional<QString> token = co_await parts_.readToken();
  // The socket may have been destroyed or stopped while the token was read.
  if (!self || stopped_) co_return;
  // Without a token there is nothing to open with; a later try reads it again, in case a sign-in
  // has stored one.
  if (!token || token->isEmpty()) {
    reconnect_.scheduleReconnect();
    co_return;
  }
  const qint64 attempt = reconnect_.newAttempt();
  OpenedWebSocket opened = openThrough(parts_.opener, deskSocketUri(parts_.baseUrl, parts_.machineCode), token);
  if (opened.failure) {
    // A failed opening takes the same path as a lost channel, without a close code, so
    // deskEndAction judges it by the failure alone.
    reconnect_.channelEnded(attempt, &*opened.failure, std::nullopt);
    co_return;
  }
  // Binary frames carry nothing: only text frames carry messages.
  reconnect_.adopt(attempt, std::move(opened.channel));
}

void DeskSocket::onDeskSocketMessage(const QString& text) {
  const std::optional<PushMessage> message = parsePushMessage(text);
  // Frames that do not parse to a message are dropped without ending the connection.
  if (message && parts_.onMessage) parts_.onMessage(*message);
}

void DeskSocket::stopDeskSocket() {
  // Set before reconnect_.stop(), so the running hook already answers false if it is asked during
  // the stop.
  stopped_ = true;
  reconnect_.stop();
}

}  // namespace corvel
