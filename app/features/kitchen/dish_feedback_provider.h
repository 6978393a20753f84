#pragma once
// The store's page of dish ratings for the kitchen, keyed by menu item id ("" for all dishes):
// the empty page while nobody is signed in, NoStoreJoinedException without a store.

#include "app/features/performance/dish_rating.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>

namespace corvel {

[[nodiscard]] QCoro::Task<KitchenDishRatings> loadKitchenDishRatings(platform::Ref ref, QString menuItemId);
extern const platform::FutureProviderFamily<KitchenDishRatings, QString> kitchenDishRatingsProvider;

}  // namespace corvel
