/*
 * Ties the dashboard's three providers to the session reset, and the two that load data to data
 * groups; the minutes worked are derived from other providers.
 */
#include "app/features/home/home_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/home/home_providers.h"

namespace corvel {

void initHome() {
  bindSessionReset(homeOrdersTodayProvider);
  bindSessionReset(averageReviewScoreProvider);
  bindSessionReset(homeMinutesWorkedProvider);
  bindDataGroupProvider(homeOrdersTodayProvider);
  bindDataGroupProvider(averageReviewScoreProvider);
}

}  // namespace corvel
