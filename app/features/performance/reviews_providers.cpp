/*
 * Loads the three kinds of feedback, each through a loader and a provider that runs it. The
 * loaders share one shape: ask for the result to be kept for the session, read the repository from
 * its provider, then wait for the fetch.
 */
#include "app/features/performance/reviews_providers.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/performance/customer_rating_repository.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/review_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<Review>> loadReviews(platform::Ref ref) {
  // Comes before the first wait, so the request to keep the value is made before the fetch starts.
  // The provider itself is declared autoDispose.
  keepForSession(ref, reviewsProvider);
  // The coroutine holds its own shared_ptr, so the repository lives until the fetch has ended.
  const std::shared_ptr<ReviewRepository> repository = ref.read(reviewRepositoryProvider);
  co_return co_await repository->fetchReviews();
}

// The loader names this provider before its definition, which the extern declaration in the header
// allows.
const platform::FutureProvider<QList<Review>> reviewsProvider{
    loadReviews, {.name = QStringLiteral("reviewsProvider"), .autoDispose = true}};

QCoro::Task<CustomerRatings> loadCustomerRatings(platform::Ref ref) {
  keepForSession(ref, customerRatingsProvider);
  const std::shared_ptr<CustomerRatingRepository> repository = ref.read(customerRatingRepositoryProvider);
  co_return co_await repository->fetchCustomerRatings();
}

const platform::FutureProvider<CustomerRatings> customerRatingsProvider{
    loadCustomerRatings, {.name = QStringLiteral("customerRatingsProvider"), .autoDispose = true}};

QCoro::Task<MyDishRatings> loadMyDishRatings(platform::Ref ref) {
  keepForSession(ref, myDishRatingsProvider);
  const std::shared_ptr<DishRatingRepository> repository = ref.read(dishRatingRepositoryProvider);
  co_return co_await repository->fetchMyDishRatings();
}

const platform::FutureProvider<MyDishRatings> myDishRatingsProvider{
    loadMyDishRatings, {.name = QStringLiteral("myDishRatingsProvider"), .autoDispose = true}};

}  // namespace corvel
