/*
 * Wires the ratings, reviews and scorecards to the app's API client. Each build function puts the
 * current client into an HTTP repository and hands that out under its base type, which keeps
 * callers apart from the transport. loadPerformanceResults works one step above them: it takes the
 * performance repository, awaits one fetch, and its list becomes the value of
 * performanceResultsProvider.
 */
#include "app/features/performance/performance_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/performance/customer_rating_repository.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_repository.h"
#include "app/features/performance/review_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<PerformanceResult>> loadPerformanceResults(platform::Ref ref) {
  // Comes before the first suspension: the provider is declared autoDispose, and this is what
  // holds its list beyond the last watcher.
  keepForSession(ref, performanceResultsProvider);
  // The local shared_ptr owns a share of the repository across the co_await, so the object stays
  // alive until the fetch is done, even if the provider lets go of it.
  const std::shared_ptr<PerformanceRepository> repository = ref.read(performanceRepositoryProvider);
  co_return co_await repository->fetchPerformanceResults();
}

const platform::FutureProvider<QList<PerformanceResult>> performanceResultsProvider{
    loadPerformanceResults, {.name = QStringLiteral("performanceResultsProvider"), .autoDispose = true}};

std::shared_ptr<CustomerRatingRepository> buildCustomerRatingRepository(platform::Ref ref) {
  return std::make_shared<HttpCustomerRatingRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<CustomerRatingRepository>> customerRatingRepositoryProvider{
    buildCustomerRatingRepository, {.name = QStringLiteral("customerRatingRepositoryProvider")}};

std::shared_ptr<DishRatingRepository> buildDishRatingRepository(platform::Ref ref) {
  return std::make_shared<HttpDishRatingRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<DishRatingRepository>> dishRatingRepositoryProvider{
    buildDishRatingRepository, {.name = QStringLiteral("dishRatingRepositoryProvider")}};

std::shared_ptr<PerformanceRepository> buildPerformanceRepository(platform::Ref ref) {
  // The repository stores its ApiClient by value, so it keeps no pointer to the provider's object.
  return std::make_shared<HttpPerformanceRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<PerformanceRepository>> performanceRepositoryProvider{
    buildPerformanceRepository, {.name = QStringLiteral("performanceRepositoryProvider")}};

std::shared_ptr<ReviewRepository> buildReviewRepository(platform::Ref ref) {
  return std::make_shared<HttpReviewRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<ReviewRepository>> reviewRepositoryProvider{
    buildReviewRepository, {.name = QStringLiteral("reviewRepositoryProvider")}};

}  // namespace corvel
