#pragma once
// What the sockets that sign in as the staff member (the store's event socket, the support
// socket) take from the session: the access token, the session's single refresh, whether the
// token expires soon, the forced sign-out, and the opener on the session's scheduler.

#include "app/auth/refresh_result.h"
#include "app/services/open_web_socket.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace corvel {

struct SocketSession {
  std::function<QCoro::Task<std::optional<QString>>()> readToken;
  std::function<QCoro::Task<RefreshResult>()> refreshToken;
  // Whether the access token expires within the margin given.
  std::function<QCoro::Task<bool>()> needsRefresh;
  std::function<void()> onAuthLost;
  WebSocketOpener opener;
  platform::Scheduler* scheduler = nullptr;
};

// The session's parts as `ref`'s container holds them, each read when it is used (the session
// controller is built on services that reach the sockets). `tag` marks what a failed forced
// sign-out logs.
SocketSession socketSessionOf(platform::Ref ref, std::chrono::milliseconds refreshMargin, const char* tag);

}  // namespace corvel
