/*
 * Fetches pages of dish ratings that lie behind a cursor for one fixed store. The provider at the
 * end builds the controller from the repository and the current staff member's store id. The
 * controller keeps no pages: the caller passes in the range and cursor and joins the results
 * itself.
 */
#include "app/features/kitchen/dish_feedback_controller.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/features/performance/dish_rating_repository.h"
#include "app/features/performance/performance_providers.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// Both inputs are watched, so a change of staff member or repository leads to a new controller.
// The store id inside an existing one does not change.
std::shared_ptr<DishFeedbackController> buildDishFeedbackController(platform::Ref ref) {
  return std::make_shared<DishFeedbackController>(ref.watch(dishRatingRepositoryProvider),
                                                  storeIdOf(ref.watch(currentStaffProvider)));
}

}  // namespace

DishFeedbackController::DishFeedbackController(std::shared_ptr<DishRatingRepository> repository,
                                               std::optional<QString> storeId)
    : repository_(std::move(repository)), storeId_(std::move(storeId)) {}

// Works on copies taken before its first wait: the controller may be rebuilt meanwhile.
QCoro::Task<KitchenDishRatings> DishFeedbackController::fetchOlderRatings(QString dishId, std::optional<QString> from,
                                                                          std::optional<QString> to,
                                                                          QString cursor) const {
  const std::shared_ptr<DishRatingRepository> repository = repository_;
  const std::optional<QString> storeId = storeId_;
  // Without a store no request is made. The empty page also carries no ratings to append.
  if (!storeId) co_return KitchenDishRatings{};
  co_return co_await repository->fetchKitchenDishRatings(
      *storeId, dishId.isEmpty() ? std::nullopt : std::optional<QString>(dishId), std::move(from), std::move(to),
      std::move(cursor));
}

const platform::Provider<std::shared_ptr<DishFeedbackController>> dishFeedbackControllerProvider{
    buildDishFeedbackController, {.name = QStringLiteral("dishFeedbackControllerProvider")}};

}  // namespace corvel
