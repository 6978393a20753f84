#include "app/core/net/api_client_provider.h"

#include "app/core/config/base_urls.h"

#include <stdexcept>

namespace corvel {
namespace {

AuthSessionFactory& authSessionFactory() {
  static AuthSessionFactory factory;
  return factory;
}

}  // namespace

std::shared_ptr<QNetworkAccessManager> buildNetworkAccessManager(platform::Ref) {
  return std::make_shared<QNetworkAccessManager>();
}

ApiClientSettings buildApiClientSettings(platform::Ref) {
  ApiClientSettings settings;
  settings.apiBaseUrl = apiBaseUrl();
  settings.clearIpv6Cache = clearIpv6Cache;
  return settings;
}

void setAuthSessionFactory(AuthSessionFactory factory) { authSessionFactory() = std::move(factory); }

std::shared_ptr<AuthSession> buildAuthSession(platform::Ref ref) {
  const AuthSessionFactory& factory = authSessionFactory();
  if (!factory) throw std::logic_error("authSessionProvider: the session room has not been initialised");
  return factory(std::move(ref));
}

std::shared_ptr<ApiClient> buildApiClient(platform::Ref ref) {
  const std::shared_ptr<QNetworkAccessManager> network = ref.watch(networkAccessManagerProvider);
  return std::make_shared<ApiClient>(
      makeApiClient(network.get(), ref.watch(authSessionProvider), ref.watch(apiClientSettingsProvider)));
}

void clearIpv6Cache() {}

}  // namespace corvel
