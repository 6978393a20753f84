/*
 * Builds the HTTP repository on the app's API client; because the client is watched, a new client
 * leads to a new repository for later reads.
 */
#include "app/features/inventory/inventory_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/inventory/inventory_repository.h"

namespace corvel {

std::shared_ptr<InventoryRepository> buildInventoryRepository(platform::Ref ref) {
  return std::make_shared<HttpInventoryRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider{
    buildInventoryRepository, {.name = QStringLiteral("inventoryRepositoryProvider")}};

}  // namespace corvel
