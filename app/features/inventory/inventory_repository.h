#pragma once
// The client of the store's stock. InventoryRepository is the interface its users hold (tests put
// a fake in); HttpInventoryRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/inventory/inventory_item.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class InventoryRepository {
 public:
  virtual ~InventoryRepository() = default;

  // GET "/stores/{storeId}/inventory/items", no body; the reply is {"items": [items]}.
  [[nodiscard]] virtual QCoro::Task<QList<InventoryItem>> fetchInventoryItems(QString storeId) = 0;
};

class HttpInventoryRepository final : public InventoryRepository {
 public:
  explicit HttpInventoryRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<InventoryItem>> fetchInventoryItems(QString storeId) override;

 private:
  ApiClient client_;
};

// The items of a stock reply: the body must be an object; a missing or null "items" is the empty
// list.
QList<InventoryItem> parseInventoryItemsReply(const nlohmann::json& body);

std::shared_ptr<InventoryRepository> buildInventoryRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider;

}  // namespace corvel
