#pragma once
// The signed-in staff member's published scorecards at the current workplace, the latest first,
// kept for the session.

#include "app/features/performance/performance_result.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<PerformanceResult>> loadPerformanceResults(platform::Ref ref);
extern const platform::FutureProvider<QList<PerformanceResult>> performanceResultsProvider;

}  // namespace corvel
