#pragma once
// The pages of the kitchen's dish ratings beyond the one the provider holds: older ratings after
// a cursor, for the signed-in staff member's store. A failed request reaches the caller.

#include "app/features/performance/dish_rating.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace corvel {

class DishRatingRepository;

class DishFeedbackController {
 public:
  // The store id is none without a store.
  DishFeedbackController(std::shared_ptr<DishRatingRepository> repository, std::optional<QString> storeId);

  // The ratings before the cursor, of one dish (an empty id: all dishes) in the page's range;
  // the empty page without a store.
  [[nodiscard]] QCoro::Task<KitchenDishRatings> fetchOlderRatings(QString dishId, std::optional<QString> from,
                                                                  std::optional<QString> to, QString cursor) const;

 private:
  std::shared_ptr<DishRatingRepository> repository_;
  std::optional<QString> storeId_;
};

extern const platform::Provider<std::shared_ptr<DishFeedbackController>> dishFeedbackControllerProvider;

}  // namespace corvel
