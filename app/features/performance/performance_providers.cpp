#include "app/features/performance/performance_providers.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/performance/performance_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<PerformanceResult>> loadPerformanceResults(platform::Ref ref) {
  keepForSession(ref, performanceResultsProvider);
  const std::shared_ptr<PerformanceRepository> repository = ref.read(performanceRepositoryProvider);
  co_return co_await repository->fetchPerformanceResults();
}

const platform::FutureProvider<QList<PerformanceResult>> performanceResultsProvider{
    loadPerformanceResults, {.name = QStringLiteral("performanceResultsProvider"), .autoDispose = true}};

}  // namespace corvel
