#pragma once
// The one configured HTTP client of the app. Every call to the service's REST API goes through
// it: base URL, JSON, a 10 s connect time-out, and the interceptors AuthInterceptor,
// DataGroupInterceptor, RetryInterceptor and (in debug builds) the request logger, in that order.

#include "app/core/net/auth_session.h"
#include "app/core/net/data_group_interceptor.h"
#include "app/core/net/tunnel_headers.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace corvel {

inline constexpr std::chrono::milliseconds apiConnectTimeout{10000};

struct ApiClientSettings {
  // Empty: apiBaseUrl() of the configured base URLs.
  QString apiBaseUrl;
  QStringList tunnelHostSuffixes = defaultTunnelHostSuffixes();
  std::chrono::milliseconds connectTimeout = apiConnectTimeout;
  // Runs on every connection error and connect time-out (clears the IPv6 verdicts).
  std::function<void()> clearIpv6Cache;
  // Where the read retries wait; it must outlive the client.
  platform::Scheduler* scheduler = &platform::systemScheduler();
  // Where the request logger writes; debugLog("[net] ", …) when not given.
  std::function<void(const QString&)> logSink;
};

// The base options of ApiClient: the base URL, "Content-Type: application/json" plus the tunnel
// headers of the base URL, and the connect time-out.
platform::http::BaseOptions apiBaseOptions(const ApiClientSettings& settings);

class ApiClient {
 public:
  explicit ApiClient(platform::http::HttpClient http) : http_(std::move(http)) {}

  // The reply (status, headers, decoded body), or an HttpError.
  [[nodiscard]] QCoro::Task<platform::http::HttpResponse> get(const QString& path,
                                                              platform::http::QueryItems query = {}) const {
    return http_.get(path, std::move(query));
  }
  [[nodiscard]] QCoro::Task<platform::http::HttpResponse> post(const QString& path,
                                                               platform::http::RequestBody body = {},
                                                               platform::http::QueryItems query = {}) const {
    return http_.post(path, std::move(body), std::move(query));
  }
  [[nodiscard]] QCoro::Task<platform::http::HttpResponse> patch(const QString& path,
                                                                platform::http::RequestBody body = {}) const {
    return http_.patch(path, std::move(body));
  }
  // DELETE.
  [[nodiscard]] QCoro::Task<platform::http::HttpResponse> del(const QString& path,
                                                              platform::http::RequestBody body = {}) const {
    return http_.del(path, std::move(body));
  }
  // Any request, through every interceptor.
  [[nodiscard]] QCoro::Task<platform::http::HttpResponse> fetch(platform::http::HttpRequest request) const {
    return http_.fetch(std::move(request));
  }

  const platform::http::HttpClient& http() const { return http_; }

 private:
  platform::http::HttpClient http_;
};

// The app's ApiClient over the one long-lived network manager. Completed writes mark their data
// groups through `markDirty` (nothing is marked without it).
ApiClient makeApiClient(QNetworkAccessManager* network, std::shared_ptr<AuthSession> session,
                        ApiClientSettings settings, MarkDataGroupsDirty markDirty = {});

}  // namespace corvel
