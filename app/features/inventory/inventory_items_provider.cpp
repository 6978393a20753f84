#include "app/features/inventory/inventory_items_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/inventory/inventory_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<InventoryItem>> loadInventoryItems(platform::Ref ref) {
  keepForSession(ref, inventoryItemsProvider);
  const std::optional<QString> storeId = storeIdOf(ref.watch(currentStaffProvider));
  if (!storeId) co_return QList<InventoryItem>{};
  const std::shared_ptr<InventoryRepository> repository = ref.read(inventoryRepositoryProvider);
  co_return co_await repository->fetchInventoryItems(*storeId);
}

const platform::FutureProvider<QList<InventoryItem>> inventoryItemsProvider{
    loadInventoryItems, {.name = QStringLiteral("inventoryItemsProvider"), .autoDispose = true}};

}  // namespace corvel
