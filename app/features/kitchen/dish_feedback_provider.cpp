/*
 * Loads the page of ratings that starts without a cursor, one per menu item id, and leaves the
 * range open.
 */
#include "app/features/kitchen/dish_feedback_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<KitchenDishRatings> loadKitchenDishRatings(platform::Ref ref, QString menuItemId) {
  // Called ahead of the first return, so it also applies to the empty page of a signed-out user.
  // The provider is declared autoDispose below.
  keepForSession(ref, kitchenDishRatingsProvider(menuItemId));
  // The staff member is watched, so signing in or out loads the page again, while the repository
  // is merely read and triggers nothing.
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.signedIn()) co_return KitchenDishRatings{};
  const std::optional<QString> storeId = storeIdOf(current);
  const std::shared_ptr<DishRatingRepository> repository = ref.read(dishRatingRepositoryProvider);
  co_return co_await repository->fetchKitchenDishRatings(*storeId, menuItemId, std::nullopt, std::nullopt,
                                                         std::nullopt);
}

const platform::FutureProviderFamily<KitchenDishRatings, QString> kitchenDishRatingsProvider{
    loadKitchenDishRatings, {.name = QStringLiteral("kitchenDishRatingsProvider"), .autoDispose = true}};

}  // namespace corvel
