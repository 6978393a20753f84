#pragma once
// What the sockets that sign in as the staff member (the store's event socket, the support
// socket) work with: the access token, the session's single refresh, whether the token expires
// soon, the forced sign-out, the opener, when they must not connect, and their scheduler.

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

struct SessionSocketParts {
  // The current access token, or none.
  std::function<QCoro::Task<std::optional<QString>>()> readToken;
  // The session's single-flight refresh.
  std::function<QCoro::Task<RefreshResult>()> refreshToken;
  // Whether the access token is missing or expires within the socket's refresh margin.
  std::function<QCoro::Task<bool>()> needsRefresh;
  // Signs the user out by force.
  std::function<void()> onAuthLost;
  WebSocketOpener opener;
  // True while the socket must not connect.
  std::function<bool()> shouldStop;
  platform::Scheduler* scheduler = nullptr;  // must outlive the socket
};

// The parts on the session that `ref`'s container holds, each read when it is used (the session
// controller is built on services that reach the sockets). `tag` marks what a failed forced
// sign-out logs.
SessionSocketParts sessionSocketParts(platform::Ref ref, std::chrono::milliseconds refreshMargin, const char* tag,
                                      std::function<bool()> shouldStop);

}  // namespace corvel
