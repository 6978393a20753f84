/*
 * Passes the leave calls on to the repository and reloads the two leave lists in the provider
 * container. Only a cancellation reloads them by itself; otherwise the caller asks through
 * refreshLeave. An exception from the repository ends the coroutine at that point and goes on to
 * whoever awaits it.
 */
#include "app/features/leave/leave_controller.h"

#include "app/features/leave/leave_providers.h"
#include "app/features/leave/leave_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<LeaveController> buildLeaveController(platform::Ref ref) {
  return std::make_shared<LeaveController>(ref.watch(leaveRepositoryProvider), &ref.container());
}

void refreshLeaveIn(platform::ProviderContainer* container) {
  if (!container) return;
  container->refresh(leaveRequestsProvider);
  container->refresh(leaveBalancesProvider);
}

}  // namespace

LeaveController::LeaveController(std::shared_ptr<LeaveRepository> repository,
                                 QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// Each works on copies taken before its first wait: the controller may be rebuilt meanwhile.

QCoro::Task<QList<LeaveType>> LeaveController::fetchLeaveTypes() const {
  // The copy in the coroutine's frame keeps the repository alive until the call ends, even if the
  // controller is destroyed meanwhile.
  const std::shared_ptr<LeaveRepository> repository = repository_;
  co_return co_await repository->fetchLeaveTypes();
}

QCoro::Task<> LeaveController::createLeaveRequest(QString clientRequestId, QString typeId, QString fromDate,
                                                  QString toDate, QString reason) const {
  const std::shared_ptr<LeaveRepository> repository = repository_;
  co_await repository->createLeaveRequest(std::move(clientRequestId), std::move(typeId), std::move(fromDate),
                                          std::move(toDate), std::move(reason));
}

QCoro::Task<> LeaveController::cancelLeaveRequest(QString id) const {
  const std::shared_ptr<LeaveRepository> repository = repository_;
  // Copied as a QPointer, not a raw pointer: it turns null if the container is destroyed during
  // the request, and refreshLeaveIn then does nothing.
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->cancelLeaveRequest(std::move(id));
  // Reached only when the call above has not thrown, so a failed cancellation reloads nothing.
  refreshLeaveIn(container);
}

void LeaveController::refreshLeave() const { refreshLeaveIn(container_); }

const platform::Provider<std::shared_ptr<LeaveController>> leaveControllerProvider{
    buildLeaveController, {.name = QStringLiteral("leaveControllerProvider")}};

}  // namespace corvel
