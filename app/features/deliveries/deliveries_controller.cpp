/*
 * Sends a courier's action to the repository and then reloads the three delivery lists, whether
 * the request worked or not. The provider builds the controller from the repository and the
 * current staff member's store. A failure is held back until the reloads are asked for and is then
 * thrown to the caller.
 */
#include "app/features/deliveries/deliveries_controller.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/features/deliveries/deliveries_providers.h"
#include "app/features/deliveries/deliveries_repository.h"
#include "platform/async/attempt.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<DeliveriesController> buildDeliveriesController(platform::Ref ref) {
  return std::make_shared<DeliveriesController>(ref.watch(deliveriesRepositoryProvider),
                                                storeIdOf(ref.watch(currentStaffProvider)).value_or(QString()),
                                                &ref.container());
}

// Takes its arguments by value, so the coroutine owns them across the wait, the shared repository
// included. The replies of a claim and a delivery are dropped, since the lists are reloaded
// anyway.
QCoro::Task<> sendDeliveryAction(std::shared_ptr<DeliveriesRepository> repository, QString storeId, QString orderId,
                                 DeliveryAction action, QString argument) {
  switch (action) {
    case DeliveryAction::claim: (void)co_await repository->claimDelivery(storeId, orderId); co_return;
    case DeliveryAction::giveBack: co_await repository->returnDelivery(storeId, orderId, argument); co_return;
    case DeliveryAction::deliver: (void)co_await repository->markDelivered(storeId, orderId, argument); co_return;
  }
}

}  // namespace

DeliveriesController::DeliveriesController(std::shared_ptr<DeliveriesRepository> repository, QString storeId,
                                           QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), storeId_(std::move(storeId)), container_(std::move(container)) {}

// Works on copies taken before its first wait: the controller may be rebuilt meanwhile.
QCoro::Task<> DeliveriesController::runDeliveryAction(QString orderId, DeliveryAction action, QString argument) const {
  // After the wait only locals are used, no members.
  const QPointer<platform::ProviderContainer> container = container_;
  const platform::Attempted<void> sent = co_await platform::attempt(
      sendDeliveryAction(repository_, storeId_, std::move(orderId), action, std::move(argument)));
  if (container) {
    // All three views reload because one action can move an order between them: a claim takes it
    // from waiting to mine.
    for (const char* view : {deliveriesWaiting, deliveriesMine, deliveriesDoneToday})
      container->refresh(deliveriesProvider(QString::fromLatin1(view)));
  }
  // Must come after the reloads, or a failed request would leave the old lists standing.
  if (!sent) std::rethrow_exception(sent.failure());
}

const platform::Provider<std::shared_ptr<DeliveriesController>> deliveriesControllerProvider{
    buildDeliveriesController, {.name = QStringLiteral("deliveriesControllerProvider")}};

}  // namespace corvel
