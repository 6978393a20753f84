#pragma once
// The store's stock items, in the service's order, with the writes that change them. The list
// lives for the session and builds again on every session change and whenever the "kho" data
// group is invalidated.
//
// Reloads are sequenced: the result of an older reload never lands over a newer one, and one of
// an earlier build (another staff member, another store) lands nowhere.

#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_quantity.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/reloading_async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace corvel {

// Empty while nobody is signed in (without a request); NoStoreJoinedException without a store.
[[nodiscard]] QCoro::Task<QList<InventoryItem>> loadInventoryItems(platform::Ref ref);

class InventoryItemsNotifier final : public platform::ReloadingAsyncNotifier<QList<InventoryItem>> {
 public:
  [[nodiscard]] QCoro::Task<QList<InventoryItem>> build() override;

  // Nothing while nobody is signed in; else loading, then the list or the error. Never throws.
  [[nodiscard]] QCoro::Task<> reloadInventoryItems();

  // Each write sends its request, then awaits the reload; a failed request reaches the caller and
  // nothing is reloaded.
  // Nothing at all while nobody is signed in; NoStoreJoinedException before any request without a
  // store.
  [[nodiscard]] QCoro::Task<> addInventoryItem(QString name, QString unit, StockQuantity currentQuantity,
                                               StockQuantity minQuantity);
  [[nodiscard]] QCoro::Task<> editInventoryItem(QString id, QString name, QString unit, StockQuantity minQuantity);
  [[nodiscard]] QCoro::Task<> removeInventoryItem(QString id);
  // An "IMPORT" or "EXPORT" of the quantity.
  [[nodiscard]] QCoro::Task<> adjustStock(QString id, QString type, StockQuantity quantity, QString note,
                                          QString clientRequestId);
  // A "STOCKTAKE" with the counted quantity.
  [[nodiscard]] QCoro::Task<> recordStocktake(QString id, StockQuantity countedQuantity, QString note,
                                              QString clientRequestId);

 private:
  [[nodiscard]] QCoro::Task<QList<InventoryItem>> fetchForReload() override;
};

extern const platform::AsyncNotifierProvider<InventoryItemsNotifier> inventoryItemsProvider;

}  // namespace corvel
