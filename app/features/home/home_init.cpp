#include "app/features/home/home_init.h"

#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/home/home_providers.h"
#include "app/features/home/home_summary.h"

namespace corvel {

void initHome() {
  bindSessionReset(homeTodayShiftProvider);
  bindSessionReset(homeOrdersTodayProvider);
  bindSessionReset(averageReviewScoreProvider);
  bindSessionReset(homeSummaryProvider);
  bindSessionReset(homeMinutesWorkedProvider);
  bindDataGroupProvider(homeTodayShiftProvider);
  bindDataGroupProvider(homeOrdersTodayProvider);
  bindDataGroupProvider(averageReviewScoreProvider);
}

}  // namespace corvel
