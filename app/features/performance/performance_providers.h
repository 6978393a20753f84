/*
 * Pairs each provider with the free function that computes its value. Four supply repositories as
 * shared_ptr to the base type, so a caller need not name the HTTP class, and
 * performanceResultsProvider builds on one of them. The extern objects are defined in another
 * translation unit, and C++ leaves the order of initialization between units open, so the
 * initializer of a global elsewhere must not use them.
 */
#pragma once
// The signed-in staff member's published scorecards at the current workplace, the latest first,
// kept for the session.

#include "app/features/performance/customer_rating_repository.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_repository.h"
#include "app/features/performance/performance_result.h"
#include "app/features/performance/review_repository.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<PerformanceResult>> loadPerformanceResults(platform::Ref ref);
extern const platform::FutureProvider<QList<PerformanceResult>> performanceResultsProvider;

std::shared_ptr<CustomerRatingRepository> buildCustomerRatingRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<CustomerRatingRepository>> customerRatingRepositoryProvider;

std::shared_ptr<DishRatingRepository> buildDishRatingRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<DishRatingRepository>> dishRatingRepositoryProvider;

std::shared_ptr<PerformanceRepository> buildPerformanceRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<PerformanceRepository>> performanceRepositoryProvider;

std::shared_ptr<ReviewRepository> buildReviewRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<ReviewRepository>> reviewRepositoryProvider;

}  // namespace corvel
