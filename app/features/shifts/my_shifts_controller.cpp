/*
 * Sends the decline of an assigned shift to the repository and then refreshes the week it belongs
 * to. The provider builds the controller from the watched repository and the container, and the
 * refresh runs in that same container.
 */
#include "app/features/shifts/my_shifts_controller.h"

#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "app/features/shifts/week_assignments_provider.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

std::shared_ptr<MyShiftsController> buildMyShiftsController(platform::Ref ref) {
  // Watching the repository gives the page a controller on the new one when that provider changes.
  return std::make_shared<MyShiftsController>(ref.watch(shiftRepositoryProvider), &ref.container());
}

}  // namespace

MyShiftsController::MyShiftsController(std::shared_ptr<ShiftRepository> repository,
                                       QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// Works on copies taken before its first wait: the controller may be rebuilt meanwhile.
QCoro::Task<> MyShiftsController::declineAssignment(QString assignmentId, QString reason, QDateTime weekStart) const {
  // The shared pointer keeps the repository alive until the request ends, even if this controller
  // is released during it.
  const std::shared_ptr<ShiftRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  (void)co_await repository->rejectAssignment(std::move(assignmentId), std::move(reason));
  // `weekStart` must equal the key the screen watches, or the refresh reaches a different week.
  // The container is tested here because it can go away during the request.
  if (container) container->refresh(weekAssignmentsProvider(weekStart));
}

const platform::Provider<std::shared_ptr<MyShiftsController>> myShiftsControllerProvider{
    buildMyShiftsController, {.name = QStringLiteral("myShiftsControllerProvider")}};

}  // namespace corvel
