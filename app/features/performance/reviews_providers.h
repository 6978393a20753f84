#pragma once
// The feedback that the signed-in staff member received: managers' reviews, customers' ratings of
// the orders and guests' ratings of the dishes, each kept for the session.

#include "app/features/performance/customer_rating.h"
#include "app/features/performance/dish_rating.h"
#include "app/features/performance/review.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<Review>> loadReviews(platform::Ref ref);
extern const platform::FutureProvider<QList<Review>> reviewsProvider;

[[nodiscard]] QCoro::Task<CustomerRatings> loadCustomerRatings(platform::Ref ref);
extern const platform::FutureProvider<CustomerRatings> customerRatingsProvider;

[[nodiscard]] QCoro::Task<MyDishRatings> loadMyDishRatings(platform::Ref ref);
extern const platform::FutureProvider<MyDishRatings> myDishRatingsProvider;

}  // namespace corvel
