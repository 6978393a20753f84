/*
 * Binds each listed provider twice, once to the session reset and once to the data group; a menu
 * provider left out of the list gets neither binding here.
 */
#include "app/features/menu/menu_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/menu/menu_providers.h"

namespace corvel {

void initMenu() {
  const QList<platform::AnyProvider> providers{menuCategoriesProvider,   dishesProvider,     optionGroupsProvider,
                                               dishOptionGroupsProvider, dishRecipeProvider, optionRecipeProvider};
  for (const platform::AnyProvider& provider : providers) {
    bindSessionReset(provider);
    bindDataGroupProvider(provider);
  }
}

}  // namespace corvel
