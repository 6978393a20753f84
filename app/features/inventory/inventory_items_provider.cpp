/*
 * Fetches the current store's stock items and sends each stock change, following it with a reload.
 * build() watches the signed-in staff member, so a change of session runs it again; the other
 * methods only read that state when they are called. Each write hands its repository task to
 * writeThenReload(), whose reload gets its list from fetchForReload().
 */
#include "app/features/inventory/inventory_items_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/inventory/inventory_providers.h"
#include "app/features/inventory/inventory_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<InventoryItem>> loadInventoryItems(platform::Ref ref) {
  // Comes before the early return, so that the empty list of a signed-out session is kept as well.
  keepForSession(ref, inventoryItemsProvider);
  const std::optional<QString> storeId = storeIdOf(ref.watch(currentStaffProvider));
  if (!storeId) co_return QList<InventoryItem>{};
  // Held in the coroutine frame, so the repository outlives the request even if its provider drops
  // it meanwhile.
  const std::shared_ptr<InventoryRepository> repository = ref.read(inventoryRepositoryProvider);
  co_return co_await repository->fetchInventoryItems(*storeId);
}

QCoro::Task<QList<InventoryItem>> InventoryItemsNotifier::build() { return loadInventoryItems(ref()); }

// Makes the same request as loadInventoryItems() but with read(), so a reload adds no dependency
// to the provider.
QCoro::Task<QList<InventoryItem>> InventoryItemsNotifier::fetchForReload() {
  const platform::Ref ref = this->ref();
  const std::optional<QString> storeId = storeIdOf(ref.read(currentStaffProvider));
  if (!storeId) co_return QList<InventoryItem>{};
  const std::shared_ptr<InventoryRepository> repository = ref.read(inventoryRepositoryProvider);
  co_return co_await repository->fetchInventoryItems(*storeId);
}

QCoro::Task<> InventoryItemsNotifier::reloadInventoryItems() {
  if (!ref().read(currentStaffProvider).signedIn()) co_return;
  co_await reload();
}

QCoro::Task<> InventoryItemsNotifier::addInventoryItem(QString name, QString unit, StockQuantity currentQuantity,
                                                       StockQuantity minQuantity) {
  const std::optional<QString> storeId = storeIdOf(ref().read(currentStaffProvider));
  if (!storeId) co_return;
  const std::shared_ptr<InventoryRepository> repository = ref().read(inventoryRepositoryProvider);
  // A QCoro task starts when it is created, so the request is already under way here; the local
  // pointer keeps the repository alive until it ends.
  co_await writeThenReload(repository->createInventoryItem(*storeId, name, unit, currentQuantity, minQuantity));
}

QCoro::Task<> InventoryItemsNotifier::editInventoryItem(QString id, QString name, QString unit,
                                                        StockQuantity minQuantity) {
  // The item's id alone addresses it, so no store id is looked up.
  const std::shared_ptr<InventoryRepository> repository = ref().read(inventoryRepositoryProvider);
  co_await writeThenReload(repository->updateInventoryItem(id, name, unit, minQuantity));
}

QCoro::Task<> InventoryItemsNotifier::removeInventoryItem(QString id) {
  const std::shared_ptr<InventoryRepository> repository = ref().read(inventoryRepositoryProvider);
  co_await writeThenReload(repository->deleteInventoryItem(id));
}

QCoro::Task<> InventoryItemsNotifier::adjustStock(QString id, QString type, StockQuantity quantity, QString note,
                                                  QString clientRequestId) {
  const std::shared_ptr<InventoryRepository> repository = ref().read(inventoryRepositoryProvider);
  co_await writeThenReload(repository->adjustInventoryItem(id, type, quantity, note, clientRequestId));
}

QCoro::Task<> InventoryItemsNotifier::recordStocktake(QString id, StockQuantity countedQuantity, QString note,
                                                      QString clientRequestId) {
  const std::shared_ptr<InventoryRepository> repository = ref().read(inventoryRepositoryProvider);
  // Sends the count itself as the quantity: 12 counted goes out as 12, not as a difference from
  // the stock on record.
  co_await writeThenReload(
      repository->adjustInventoryItem(id, QStringLiteral("STOCKTAKE"), countedQuantity, note, clientRequestId));
}

const platform::AsyncNotifierProvider<InventoryItemsNotifier> inventoryItemsProvider{
    {.name = QStringLiteral("inventoryItemsProvider"), .autoDispose = true}};

}  // namespace corvel
