/*
 * Combines the app's network manager and the API base options into the setup that the token
 * refresh sends its requests with.
 */
#include "app/auth/auth_providers.h"

#include "app/core/net/api_client_provider.h"

namespace corvel {

RefreshClientSetup buildRefreshClientSetup(platform::Ref ref) {
  const std::shared_ptr<QNetworkAccessManager> network = ref.watch(networkAccessManagerProvider);
  // get() passes on no ownership: the local shared_ptr ends with this function, and the QPointer
  // in the setup turns null if the manager is destroyed.
  return RefreshClientSetup{network.get(), apiBaseOptions(ref.watch(apiClientSettingsProvider))};
}

const platform::Provider<RefreshClientSetup> refreshClientSetupProvider{
    buildRefreshClientSetup, {.name = QStringLiteral("refreshClientSetupProvider")}};

const platform::Provider<platform::Scheduler*> sessionSchedulerProvider{
    [](platform::Ref) { return &platform::systemScheduler(); }, {.name = QStringLiteral("sessionSchedulerProvider")}};

const platform::Provider<std::shared_ptr<TokenStore>> tokenStoreProvider =
    platform::requiredProvider<std::shared_ptr<TokenStore>>(QStringLiteral("tokenStoreProvider"));

}  // namespace corvel
