/*
 * Builds the app's HTTP client: base options first, then the interceptors in a fixed order, each
 * given the session, callback or scheduler it needs. The session is shared between the auth
 * interceptor and the generation check of the data group interceptor.
 */
#include "app/core/net/api_client.h"

#include "app/core/config/base_urls.h"
#include "app/core/net/auth_interceptor.h"
#include "app/core/net/data_group_interceptor.h"
#include "app/core/net/request_extras.h"
#include "app/core/net/request_logger.h"
#include "app/core/net/retry_interceptor.h"

namespace corvel {

platform::http::BaseOptions apiBaseOptions(const ApiClientSettings& settings) {
  platform::http::BaseOptions options;
  options.baseUrl = settings.apiBaseUrl.isEmpty() ? apiBaseUrl() : settings.apiBaseUrl;
  options.headers.set("Content-Type", "application/json");
  // Derived from the base URL chosen above, so a URL given in the settings also decides the tunnel
  // headers.
  options.headers.setAll(tunnelHeadersFor(options.baseUrl, settings.tunnelHostSuffixes));
  options.connectTimeout = settings.connectTimeout;
  return options;
}

ApiClient makeApiClient(QNetworkAccessManager* network, std::shared_ptr<AuthSession> session,
                        ApiClientSettings settings, MarkDataGroupsDirty markDirty) {
  platform::http::HttpClient http(network, apiBaseOptions(settings));
  // Copies the session pointer, so this must come before the std::move(session) below; otherwise
  // the check would hold a null session.
  IsSameGeneration sameGeneration = [session](const platform::http::HttpRequest& request) {
    return isSameGeneration(request, *session);
  };
  http.addInterceptor(std::make_shared<AuthInterceptor>(std::move(session), std::move(settings.clearIpv6Cache)));
  http.addInterceptor(std::make_shared<DataGroupInterceptor>(std::move(markDirty), std::move(sameGeneration)));
  // A null scheduler in the settings falls back to the system one.
  platform::Scheduler& scheduler = settings.scheduler ? *settings.scheduler : platform::systemScheduler();
  http.addInterceptor(std::make_shared<RetryInterceptor>(scheduler, network));
#ifndef CORVEL_RELEASE
  http.addInterceptor(std::make_shared<RequestLogger>(std::move(settings.logSink)));
#endif
  return ApiClient(std::move(http));
}

}  // namespace corvel
