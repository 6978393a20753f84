#include "app/features/inventory/inventory_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

QList<InventoryItem> parseInventoryItemsReply(const nlohmann::json& body) {
  return JsonReader(body, QStringLiteral("inventory reply")).list("items", &InventoryItem::fromJson);
}

QCoro::Task<QList<InventoryItem>> HttpInventoryRepository::fetchInventoryItems(QString storeId) {
  const platform::http::HttpResponse reply =
      co_await client_.get(storePath(storeId, QStringLiteral("/inventory/items")));
  co_return parseInventoryItemsReply(reply.body);
}

std::shared_ptr<InventoryRepository> buildInventoryRepository(platform::Ref ref) {
  return std::make_shared<HttpInventoryRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider{
    buildInventoryRepository, {.name = QStringLiteral("inventoryRepositoryProvider")}};

}  // namespace corvel
