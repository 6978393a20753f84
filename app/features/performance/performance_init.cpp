/*
 * Gives four providers two separate registrations each, one with the session reset and one with
 * the data groups, so a provider added to this feature needs a line of both kinds to behave like
 * the others.
 */
#include "app/features/performance/performance_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/reviews_providers.h"

namespace corvel {

void initPerformance() {
  bindSessionReset(reviewsProvider);
  bindSessionReset(customerRatingsProvider);
  bindSessionReset(myDishRatingsProvider);
  bindDataGroupProvider(reviewsProvider);
  bindDataGroupProvider(customerRatingsProvider);
  bindDataGroupProvider(myDishRatingsProvider);
  bindSessionReset(performanceResultsProvider);
  bindDataGroupProvider(performanceResultsProvider);
}

}  // namespace corvel
