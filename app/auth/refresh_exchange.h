#pragma once
// The exchange of the refresh token for a new pair: POST "/auth/refresh" on a bare client (the
// base options of ApiClient, none of its interceptors), retried on passing failures, guarded
// against a token that changed meanwhile (a sign-in, a switch or a sign-out during the exchange
// never has its newer tokens overwritten, nor is reported as a rejection).

#include "app/auth/refresh_result.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class TokenStore;

// The waits before the second and the third attempt.
inline constexpr std::array<std::chrono::milliseconds, 2> refreshRetryDelays{std::chrono::milliseconds(500),
                                                                             std::chrono::milliseconds(2000)};

// With no reply: a connection error, a connect, send or receive time-out, or an unknown transport
// failure. With a reply: exactly 502, 503 and 504.
bool isRefreshRetryable(const platform::http::HttpError& error);

// The client_request_id of an exchange of this refresh token. The process remembers one pair (id,
// token): the same token keeps its id across the retries of one exchange and across later
// exchanges, until a reply arrives, the server rejects the request with a 4xx other than 408 and
// 429, or a retry is abandoned.
QString refreshRequestIdFor(const QString& refreshToken);
void forgetRefreshRequestId();
// Where new ids come from (UUID version 4 texts); empty restores the default.
void setRefreshRequestIdGenerator(std::function<QString()> generator);

// What one exchange needs. Each exchange builds its own bare client over the app's one network
// manager: none of ApiClient's interceptors (nor its request logger) ever sees the refresh token.
struct RefreshExchange {
  QPointer<QNetworkAccessManager> network;
  platform::http::BaseOptions options;
  std::shared_ptr<TokenStore> tokens;
  platform::Scheduler* scheduler = nullptr;
};

// The reply of the service; none when the exchange was given up because the stored refresh token
// changed during a wait. An HttpError that is not retried (or the third one) goes to the caller.
[[nodiscard]] QCoro::Task<std::optional<platform::http::HttpResponse>> postRefresh(RefreshExchange exchange,
                                                                                   QString refreshToken);

// The whole exchange; never throws. onRejected receives the server's code (or none) of a 401/403
// answer to the refresh token that is still stored.
[[nodiscard]] QCoro::Task<RefreshResult> refreshTokens(RefreshExchange exchange,
                                                       std::function<void(std::optional<QString>)> onRejected);

}  // namespace corvel
