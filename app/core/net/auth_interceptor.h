#pragma once
// The first interceptor of ApiClient. On the way out it stamps the sign-in generation and the
// bearer token on every request. On a failure it refreshes the tokens once and replays the
// request (401; when a refresh already replaced the token the request carried, it replays with the
// stored one at once), signs the user out when the refresh is rejected, and raises the session flags
// that the server signals by error code (403 PASSWORD_CHANGE_REQUIRED and
// TERMS_ACCEPTANCE_REQUIRED, 409 NO_STORE_JOINED). Nothing it does acts on a reply whose
// generation is no longer current.

#include "app/core/net/auth_session.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <QLatin1String>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

// Paths on which a 401 never starts a token refresh (exact matches only).
inline constexpr std::array<QLatin1String, 8> authExemptPaths{
    QLatin1String("/auth/login"),
    QLatin1String("/auth/refresh"),
    QLatin1String("/auth/google"),
    QLatin1String("/auth/apple"),
    QLatin1String("/auth/oauth/start"),
    QLatin1String("/auth/register-worker/oauth"),
    QLatin1String("/auth/sinh-trac/dang-nhap"),
    QLatin1String("/auth/sinh-trac/huy"),
};
bool isAuthExemptPath(const QString& path);

class AuthInterceptor final : public platform::http::Interceptor {
 public:
  // clearIpv6Cache runs on every connection error and connect time-out.
  explicit AuthInterceptor(std::shared_ptr<AuthSession> session, std::function<void()> clearIpv6Cache = {});

  [[nodiscard]] QCoro::Task<platform::http::RequestStep> onRequest(platform::http::HttpRequest request,
                                                                   platform::http::HttpClient client) override {
    return onAuthRequest(std::move(request));
  }
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onError(platform::http::HttpError error,
                                                               platform::http::HttpClient client) override {
    return onAuthError(std::move(error), std::move(client));
  }

  [[nodiscard]] QCoro::Task<platform::http::RequestStep> onAuthRequest(platform::http::HttpRequest request);
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> onAuthError(platform::http::HttpError error,
                                                                   platform::http::HttpClient client);

 private:
  [[nodiscard]] QCoro::Task<> refreshProfileAfterNoStore(std::shared_ptr<AuthSession> session);
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> refreshAndReplay(std::shared_ptr<AuthSession> session,
                                                                        platform::http::HttpError error,
                                                                        platform::http::HttpClient client);
  [[nodiscard]] QCoro::Task<platform::http::ErrorStep> replay(std::shared_ptr<AuthSession> session,
                                                              platform::http::HttpError error,
                                                              platform::http::HttpClient client,
                                                              std::optional<QString> token);

  std::shared_ptr<AuthSession> session_;
  std::function<void()> clearIpv6Cache_;
  bool profileRefreshInFlight_ = false;
};

}  // namespace corvel
