#pragma once
// The one token refresh of the app: at most one exchange of the refresh token is in flight at any
// moment; every caller (a 401 of the interceptor, a socket that reconnects, the app resume) asking
// while one runs shares its result. After a successful exchange the flags the new access token
// carries are applied; after a rejection the server's code is kept for the sign-out banner.

#include "app/auth/auth_providers.h"
#include "app/auth/refresh_result.h"
#include "platform/async/shared_task.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace corvel {

class SessionServices;
class SessionState;
class TokenStore;

// What the refresh works with.
struct TokenRefresherParts {
  std::shared_ptr<SessionState> state;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<SessionServices> services;
  RefreshClientSetup client;
  platform::Scheduler* scheduler = nullptr;  // must outlive the refresher
};

class TokenRefresher final : public QObject {
  Q_OBJECT

 public:
  explicit TokenRefresher(TokenRefresherParts parts, QObject* parent = nullptr);

  // The single entry point: joins the exchange in flight or starts one. Never throws.
  [[nodiscard]] QCoro::Task<RefreshResult> refreshOnce();
  bool refreshInFlight() const { return pending_.inFlight(); }

  // The server's code of the last 401/403 answer to a refresh; cleared when an exchange starts.
  std::optional<QString> lastRejectionCode() const { return lastRejectionCode_; }

 private:
  [[nodiscard]] QCoro::Task<RefreshResult> refreshAndApply();
  [[nodiscard]] QCoro::Task<> applyTokenClaims();

  TokenRefresherParts parts_;
  platform::SingleFlight<RefreshResult> pending_;
  std::optional<QString> lastRejectionCode_;
};

std::shared_ptr<TokenRefresher> buildTokenRefresher(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<TokenRefresher>> tokenRefresherProvider;

}  // namespace corvel
