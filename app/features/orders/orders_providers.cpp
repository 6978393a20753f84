/*
 * Builds the HTTP repository on a copy of the API client, which is watched so that a changed
 * client brings a new repository.
 */
#include "app/features/orders/orders_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/orders/orders_repository.h"

namespace corvel {

std::shared_ptr<OrdersRepository> buildOrdersRepository(platform::Ref ref) {
  return std::make_shared<HttpOrdersRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<OrdersRepository>> ordersRepositoryProvider{
    buildOrdersRepository, {.name = QStringLiteral("ordersRepositoryProvider")}};

}  // namespace corvel
