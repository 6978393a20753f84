#pragma once
// The store's stock items, in their least form: the list as the service sends it, in its order.

#include "app/features/inventory/inventory_item.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// Empty while nobody is signed in; NoStoreJoinedException without a store.
[[nodiscard]] QCoro::Task<QList<InventoryItem>> loadInventoryItems(platform::Ref ref);
extern const platform::FutureProvider<QList<InventoryItem>> inventoryItemsProvider;

}  // namespace corvel
