#pragma once
// The desk machine's socket: the service sends it the messages that phones get by push (new and
// overdue orders, staff calls, decisions, system notices). Each text frame becomes a PushMessage
// for the message callback. Lost connections come back after 1, 2, 4, 8, 16, 32, 60, 60 …
// seconds; a refused token is refreshed and tried again at once, twice in a row at most; the
// server's refusal of the machine stops the socket for good. Frames reset nothing: only a
// completed handshake brings the pause and the refresh rounds back to the start.
//
// Every connection attempt and every stop raises the generation; the notices of an older channel
// (its late close, its handshake result) are ignored. A stopped socket is never started again.

#include "app/desktop/viec_sau_khi_dong.h"
#include "app/services/open_web_socket.h"
#include "app/services/push_service.h"
#include "app/services/reconnecting_socket.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

namespace corvel {

// Refresh-and-reconnect rounds in a row before a refused token falls back to the pause.
inline constexpr int deskSocketMaxRefreshStreak = 2;
// The longest pause between two reconnects (and between two registrations).
inline constexpr std::chrono::seconds deskMaxBackoff{60};

// The desk socket's address: the websocket base URL, "/ws/desk/" and the machine code as one
// path segment. The token is not part of it: the opener sends it as the bearer token.
QUrl deskSocketUri(const QString& baseUrl, const QString& machineCode);
// 2^min(n, 6) seconds, at most 60 s.
std::chrono::milliseconds deskBackoff(int n);
// What the socket does after an attempt ended with `failure` (none for a close) and `closeCode`
// (none without one). The close code is looked at before the failure's HTTP status.
ViecSauKhiDong closeActionFor(const WebSocketFailure* failure, std::optional<int> closeCode);
// The message of a text frame: none for text that is no JSON or JSON that is no object.
std::optional<PushMessage> parsePushMessage(const QString& text);

struct DeskSocketParts {
  QString baseUrl;
  QString machineCode;
  // The current access token, or none.
  std::function<QCoro::Task<std::optional<QString>>()> readToken;
  // The session's single refresh: true refreshed, false rejected, none failed for now.
  std::function<QCoro::Task<std::optional<bool>>()> refreshToken;
  std::function<void(const PushMessage&)> onMessage;
  WebSocketOpener opener;
  platform::Scheduler* scheduler = nullptr;  // must outlive the socket
};

class DeskSocket final : public QObject {
  Q_OBJECT

 public:
  explicit DeskSocket(DeskSocketParts parts, QObject* parent = nullptr);
  ~DeskSocket() override;

  [[nodiscard]] QCoro::Task<> startDeskSocket();
  // For good: the channel closes, nothing of it acts afterwards.
  void stopDeskSocket();

  bool isConnected() const { return reconnect_.isOpen(); }
  bool isStopped() const { return stopped_; }
  // Reconnects scheduled since the last completed handshake.
  int attempts() const { return reconnect_.reconnectsInARow(); }
  // Token refreshes in a row since the last completed handshake.
  int refreshStreak() const { return reconnect_.refreshRounds(); }

 private:
  [[nodiscard]] QCoro::Task<> connectDeskSocket();
  void onDeskSocketMessage(const QString& text);

  DeskSocketParts parts_;
  ReconnectingSocket reconnect_;
  bool stopped_ = true;
};

}  // namespace corvel
