/*
 * Gives the inventory code its repository as a shared pointer to the interface, whatever
 * implementation stands behind it.
 */
#pragma once
// The inventory room's repository provider.

#include "app/features/inventory/inventory_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<InventoryRepository> buildInventoryRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider;

}  // namespace corvel
