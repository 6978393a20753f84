/*
 * Makes the two start-up registrations of the stock list, which need the provider object but no
 * container.
 */
#include "app/features/inventory/inventory_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/inventory/inventory_items_provider.h"

namespace corvel {

void initInventory() {
  bindSessionReset(inventoryItemsProvider);
  bindDataGroupProvider(inventoryItemsProvider);
}

}  // namespace corvel
