/*
 * Sends recipe writes to the repository and then refreshes the recipe they changed. The four
 * coroutines share one shape: copy the members, wait for the request, refresh the provider chosen
 * by the dish or option id. An exception from the awaited request leaves the coroutine at that
 * point, so the refresh is reached only after success.
 */
#include "app/features/menu/recipe_controller.h"

#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

// The controller may be rebuilt while a request runs: every coroutine works on copies of its
// members taken before its first wait.

RecipeController::RecipeController(std::shared_ptr<MenuRepository> repository,
                                   QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// The shared pointer keeps the repository alive until the request ends. The container is only
// guarded, so it has to be checked after the wait. The ids are taken by value and live in the
// coroutine itself.
QCoro::Task<> RecipeController::saveDishLine(QString dishId, QString inventoryItemId, StockQuantity quantity) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->saveDishRecipeLine(dishId, inventoryItemId, quantity);
  if (container) container->refresh(dishRecipeProvider(dishId));
}

// The dish id is needed twice: for the request and for choosing which recipe to refresh.
QCoro::Task<> RecipeController::removeDishLine(QString dishId, QString lineId) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->deleteDishRecipeLine(dishId, lineId);
  if (container) container->refresh(dishRecipeProvider(dishId));
}

QCoro::Task<> RecipeController::saveOptionLine(QString optionId, QString consumeMode, QString inventoryItemId,
                                               StockQuantity quantity) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->saveOptionRecipeLine(optionId, consumeMode, inventoryItemId, quantity);
  // Only the recipe of this option is refreshed, not the option groups.
  if (container) container->refresh(optionRecipeProvider(optionId));
}

QCoro::Task<> RecipeController::removeOptionLine(QString optionId, QString lineId) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->deleteOptionRecipeLine(optionId, lineId);
  if (container) container->refresh(optionRecipeProvider(optionId));
}

}  // namespace corvel
