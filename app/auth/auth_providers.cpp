#include "app/auth/auth_providers.h"

#include "app/core/net/api_client_provider.h"

namespace corvel {

RefreshClientSetup buildRefreshClientSetup(platform::Ref ref) {
  const std::shared_ptr<QNetworkAccessManager> network = ref.watch(networkAccessManagerProvider);
  return RefreshClientSetup{network.get(), apiBaseOptions(ref.watch(apiClientSettingsProvider))};
}

}  // namespace corvel
