/*
 * Wires the network manager, the settings and the session into the one ApiClient through
 * providers. Building the client resolves the other three and connects its completed writes to the
 * data group refresher.
 */
#include "app/core/net/api_client_provider.h"

#include "app/core/config/base_urls.h"
#include "app/core/data_groups/data_group_refresher.h"

namespace corvel {
std::shared_ptr<QNetworkAccessManager> buildNetworkAccessManager(platform::Ref) {
  return std::make_shared<QNetworkAccessManager>();
}

ApiClientSettings buildApiClientSettings(platform::Ref) {
  ApiClientSettings settings;
  // Read when the provider is built, so the base URL must be set before that; the time-out,
  // scheduler and tunnel suffixes keep their defaults.
  settings.apiBaseUrl = apiBaseUrl();
  settings.clearIpv6Cache = clearIpv6Cache;
  return settings;
}

std::shared_ptr<ApiClient> buildApiClient(platform::Ref ref) {
  const std::shared_ptr<QNetworkAccessManager> network = ref.watch(networkAccessManagerProvider);
  // The closure holds its own copy of the refresher pointer, which lasts as long as the client's
  // callback does.
  MarkDataGroupsDirty markDirty = [refresher = ref.read(dataGroupRefresherProvider)](const QList<NhomDuLieu>& groups) {
    refresher->markDirty(groups);
  };
  // The client gets a raw pointer to the manager, so the provider's shared pointer has to keep it
  // alive.
  return std::make_shared<ApiClient>(makeApiClient(network.get(), ref.watch(authSessionProvider),
                                                   ref.watch(apiClientSettingsProvider), std::move(markDirty)));
}

const platform::Provider<std::shared_ptr<QNetworkAccessManager>> networkAccessManagerProvider{
    buildNetworkAccessManager, {.name = QStringLiteral("networkAccessManagerProvider")}};

const platform::Provider<ApiClientSettings> apiClientSettingsProvider{
    buildApiClientSettings, {.name = QStringLiteral("apiClientSettingsProvider")}};

const platform::Provider<std::shared_ptr<ApiClient>> apiClientProvider{buildApiClient,
                                                                       {.name = QStringLiteral("apiClientProvider")}};

// Has no builder here: the session must be supplied by an override before apiClientProvider is
// built.
const platform::Provider<std::shared_ptr<AuthSession>> authSessionProvider =
    platform::requiredProvider<std::shared_ptr<AuthSession>>(QStringLiteral("authSessionProvider"));

}  // namespace corvel
