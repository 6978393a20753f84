/*
 * Carries out the steps of settling a table session: reading its time charge, collecting its
 * orders in cash, marking the charge paid and checking the session out. Each step is a separate
 * call and the caller decides their order; progress in cash collection lives in an object the
 * caller passes in. Failures are not caught here and reach whoever awaits the call. The container
 * serves only to refresh providers.
 */
#include "app/features/tables/session_checkout_controller.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/features/payments/cashier_service.h"
#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "app/features/tables/tables_status_provider.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<SessionCheckoutController> buildSessionCheckoutController(platform::Ref ref) {
  // These are watched, so a change in one of them leads to a new controller, while one that a
  // caller still holds keeps the store id it was built with.
  return std::make_shared<SessionCheckoutController>(ref.watch(cashierServiceProvider),
                                                     ref.watch(tableSessionRepositoryProvider),
                                                     storeIdOf(ref.watch(currentStaffProvider)), &ref.container());
}

}  // namespace

SessionCheckoutController::SessionCheckoutController(std::shared_ptr<CashierService> cashier,
                                                     std::shared_ptr<TableSessionRepository> sessions,
                                                     std::optional<QString> storeId,
                                                     QPointer<platform::ProviderContainer> container)
    : cashier_(std::move(cashier)),
      sessions_(std::move(sessions)),
      storeId_(std::move(storeId)),
      container_(std::move(container)) {}

// Each works on copies taken before its first wait: the controller may be rebuilt meanwhile.

QCoro::Task<std::optional<TimeCharge>> SessionCheckoutController::fetchTimeCharge(QString sessionId) const {
  const std::shared_ptr<TableSessionRepository> sessions = sessions_;
  const std::optional<QString> storeId = storeId_;
  // Without a store no request is made and the result is empty.
  if (!storeId) co_return std::nullopt;
  co_return co_await sessions->fetchTimeCharge(*storeId, std::move(sessionId));
}

QCoro::Task<> SessionCheckoutController::collectOrdersInCash(QList<SessionOrder> orders,
                                                             std::shared_ptr<CashCollection> collection) const {
  const std::shared_ptr<CashierService> cashier = cashier_;
  for (const SessionOrder& order : orders) {
    // Makes a repeated call resume where the last one stopped. If orders A, B and C are given and
    // B fails, the collection holds A; calling again with the same collection skips A and goes on
    // with B. It must not be null.
    if (collection->collectedOrders.contains(order.id)) continue;
    co_await cashier->collectOrder(order.id, order.totalAmount, QStringLiteral("CASH"));
    // Recorded only after the wait has succeeded, since an entry made earlier would let a failed
    // order be skipped on the next call.
    collection->collectedOrders.insert(order.id);
  }
}

QCoro::Task<std::optional<TimeCharge>> SessionCheckoutController::markTimeChargePaid(QString sessionId) const {
  const std::shared_ptr<TableSessionRepository> sessions = sessions_;
  const std::optional<QString> storeId = storeId_;
  // The call then ends normally with nothing marked, so an empty result is no proof of payment.
  if (!storeId) co_return std::nullopt;
  co_return co_await sessions->markTimeChargePaid(*storeId, std::move(sessionId));
}

void SessionCheckoutController::refreshSessionOrders(const QString& sessionId) const {
  // The pointer is null once the container is destroyed, and the refresh is then skipped.
  if (container_) container_->refresh(sessionOrdersProvider(sessionId));
}

QCoro::Task<> SessionCheckoutController::checkoutSession(QString sessionId) const {
  const std::shared_ptr<CashierService> cashier = cashier_;
  const QPointer<platform::ProviderContainer> container = container_;
  // A failure leaves the coroutine here, so neither provider is refreshed. The id is passed
  // without a move because the orders refresh below still needs it.
  co_await cashier->checkoutSession(sessionId);
  // The container may have been destroyed during the wait; the local copy allows this test without
  // touching the controller.
  if (!container) co_return;
  container->refresh(tablesStatusProvider);
  container->refresh(sessionOrdersProvider(sessionId));
}

const platform::Provider<std::shared_ptr<SessionCheckoutController>> sessionCheckoutControllerProvider{
    buildSessionCheckoutController, {.name = QStringLiteral("sessionCheckoutControllerProvider")}};

}  // namespace corvel
