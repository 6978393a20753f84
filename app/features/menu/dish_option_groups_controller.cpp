/*
 * Sends the attach or detach request of one dish and one group, then refreshes that dish's group
 * list in the container, so its watchers get the new list. The refresh stands after the wait on
 * purpose: an exception from the request leaves the coroutine there.
 */
#include "app/features/menu/dish_option_groups_controller.h"

#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

// The controller may be rebuilt while a request runs: every coroutine works on copies of its
// members taken before its first wait.

DishOptionGroupsController::DishOptionGroupsController(std::shared_ptr<MenuRepository> repository,
                                                       QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

QCoro::Task<> DishOptionGroupsController::attach(QString dishId, QString groupId) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->attachOptionGroup(dishId, groupId);
  // The container is held weakly and may be destroyed during the request, so it is tested after
  // the wait, not before.
  if (container) container->refresh(dishOptionGroupsProvider(dishId));
}

QCoro::Task<> DishOptionGroupsController::detach(QString dishId, QString groupId) const {
  const std::shared_ptr<MenuRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->detachOptionGroup(dishId, groupId);
  if (container) container->refresh(dishOptionGroupsProvider(dishId));
}

namespace {

// Watching the repository ties the controller to the current one; the container goes in as a weak
// pointer, so the controller does not keep it alive.
std::shared_ptr<DishOptionGroupsController> buildDishOptionGroupsController(platform::Ref ref) {
  return std::make_shared<DishOptionGroupsController>(ref.watch(menuRepositoryProvider), &ref.container());
}

}  // namespace

const platform::Provider<std::shared_ptr<DishOptionGroupsController>> dishOptionGroupsControllerProvider{
    buildDishOptionGroupsController, {.name = QStringLiteral("dishOptionGroupsControllerProvider")}};

}  // namespace corvel
