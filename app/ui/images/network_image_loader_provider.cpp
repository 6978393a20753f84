/*
 * Builds the shared picture loader on the network manager obtained from another provider.
 */
#include "app/ui/images/network_image_loader_provider.h"

#include "app/core/net/api_client_provider.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

// The loader refers to the manager only through a QPointer, so the shared pointer captured by the
// deleter is what keeps the manager alive until the loader is deleted.
std::shared_ptr<NetworkImageLoader> buildNetworkImageLoader(platform::Ref ref) {
  std::shared_ptr<QNetworkAccessManager> network = ref.watch(networkAccessManagerProvider);
  // The loader keeps the manager it loads through until it goes itself.
  return std::shared_ptr<NetworkImageLoader>(new NetworkImageLoader(network.get()),
                                             [network](NetworkImageLoader* loader) { delete loader; });
}

const platform::Provider<std::shared_ptr<NetworkImageLoader>> networkImageLoaderProvider{
    buildNetworkImageLoader, {.name = QStringLiteral("networkImageLoaderProvider")}};

}  // namespace corvel
