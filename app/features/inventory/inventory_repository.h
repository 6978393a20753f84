#pragma once
// The client of the store's stock. InventoryRepository is the interface its users hold (tests put
// a fake in); HttpInventoryRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_quantity.h"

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
  // POST "/stores/{storeId}/inventory/items" {"name", "unit", "current_quantity", "min_quantity"}.
  [[nodiscard]] virtual QCoro::Task<> createInventoryItem(QString storeId, QString name, QString unit,
                                                          StockQuantity currentQuantity, StockQuantity minQuantity) = 0;
  // PATCH "/inventory/items/{id}" {"name", "unit", "min_quantity"}.
  [[nodiscard]] virtual QCoro::Task<> updateInventoryItem(QString id, QString name, QString unit,
                                                          StockQuantity minQuantity) = 0;
  // DELETE "/inventory/items/{id}", no body.
  [[nodiscard]] virtual QCoro::Task<> deleteInventoryItem(QString id) = 0;
  // POST "/inventory/items/{id}/adjust" {"type", "quantity", "note"}, with "client_request_id"
  // only when it is not empty. The type is "IMPORT", "EXPORT" or "STOCKTAKE".
  [[nodiscard]] virtual QCoro::Task<> adjustInventoryItem(QString id, QString type, StockQuantity quantity,
                                                          QString note, QString clientRequestId) = 0;
};

class HttpInventoryRepository final : public InventoryRepository {
 public:
  explicit HttpInventoryRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<InventoryItem>> fetchInventoryItems(QString storeId) override;
  [[nodiscard]] QCoro::Task<> createInventoryItem(QString storeId, QString name, QString unit,
                                                  StockQuantity currentQuantity, StockQuantity minQuantity) override;
  [[nodiscard]] QCoro::Task<> updateInventoryItem(QString id, QString name, QString unit,
                                                  StockQuantity minQuantity) override;
  [[nodiscard]] QCoro::Task<> deleteInventoryItem(QString id) override;
  [[nodiscard]] QCoro::Task<> adjustInventoryItem(QString id, QString type, StockQuantity quantity, QString note,
                                                  QString clientRequestId) override;

 private:
  ApiClient client_;
};

// The items of a stock reply: the body must be an object; a missing or null "items" is the empty
// list.
QList<InventoryItem> parseInventoryItemsReply(const nlohmann::json& body);

}  // namespace corvel
