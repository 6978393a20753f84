/*
 * Passes a claim to the repository and, once that succeeded, refreshes the status and history so
 * that the widgets watching them follow. An exception from the repository leaves the coroutine
 * before the refreshes.
 */
#include "app/features/attendance/clock_out_claim_controller.h"

#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// Watching the repository means that a new one brings a new controller; a claim already under way
// keeps the old repository through its own copy.
std::shared_ptr<ClockOutClaimController> buildClockOutClaimController(platform::Ref ref) {
  return std::make_shared<ClockOutClaimController>(ref.watch(attendanceRepositoryProvider), &ref.container());
}

}  // namespace

ClockOutClaimController::ClockOutClaimController(std::shared_ptr<AttendanceRepository> repository,
                                                 QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// Works on copies taken before its first wait: the controller may be rebuilt meanwhile.
QCoro::Task<> ClockOutClaimController::submitClockOutClaim(QString attendanceId, QDateTime clockOutAt,
                                                           QString reason) const {
  const std::shared_ptr<AttendanceRepository> repository = repository_;
  const QPointer<platform::ProviderContainer> container = container_;
  co_await repository->submitClockOutClaim(std::move(attendanceId), std::move(clockOutAt), std::move(reason));
  // The container can go away during the request. The claim is sent by then, so this ends
  // normally.
  if (!container) co_return;
  container->refresh(attendanceStatusProvider);
  container->refresh(attendanceHistoryProvider);
}

const platform::Provider<std::shared_ptr<ClockOutClaimController>> clockOutClaimControllerProvider{
    buildClockOutClaimController, {.name = QStringLiteral("clockOutClaimControllerProvider")}};

}  // namespace corvel
