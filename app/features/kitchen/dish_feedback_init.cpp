/*
 * Registers the whole family of rating pages, not one dish's page, for session resets and data
 * group updates.
 */
#include "app/features/kitchen/dish_feedback_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/kitchen/dish_feedback_provider.h"

namespace corvel {

void initDishFeedback() {
  bindSessionReset(kitchenDishRatingsProvider);
  bindDataGroupProvider(kitchenDishRatingsProvider);
}

}  // namespace corvel
