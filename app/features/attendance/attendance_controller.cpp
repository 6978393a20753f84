/*
 * Runs the clock-in and clock-out requests behind one shared path, runAction, which moves the
 * state from loading to data or failure and reloads the providers that depend on the result.
 * Clock-in first gets a location and sends it along; clock-out sends only the request. The
 * notifier may be gone after a wait, so each write to it is guarded while the request itself goes
 * on.
 */
#include "app/features/attendance/attendance_controller.h"

#include "app/core/log/debug_log.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/attendance/clock_in_location.h"
#include "app/services/location_service.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

// Both services are read before the first wait and held by shared pointers, so the rest does not
// need the notifier.
QCoro::Task<ClockRecord> locateThenClockIn(platform::Ref ref, AttendanceController* controller) {
  const auto self = platform::guardOf(controller);
  const std::shared_ptr<LocationService> location = ref.read(locationServiceProvider);
  const std::shared_ptr<AttendanceRepository> repository = ref.read(attendanceRepositoryProvider);
  const LocationResult result = co_await acquireClockInLocation(location);
  // Stored before the request is sent, so the location is kept even when the clock-in then fails.
  if (self) controller->lastLocation_ = result;
  co_return co_await repository->clockIn(result);
}

namespace {

QCoro::Task<ClockRecord> sendClockOut(std::shared_ptr<AttendanceRepository> repository) {
  co_return co_await repository->clockOut();
}

}  // namespace

platform::AsyncValue<std::optional<ClockRecord>> AttendanceController::build() {
  return platform::AsyncValue<std::optional<ClockRecord>>::data(std::nullopt);
}

std::exception_ptr AttendanceController::lastError() const { return state().error(); }

// Errors of the action do not reach the caller as exceptions: it gets an empty result, and
// lastError gives the cause from the state.
QCoro::Task<std::optional<ClockRecord>> AttendanceController::runAction(Action action) {
  using State = platform::AsyncValue<std::optional<ClockRecord>>;
  const auto self = platform::guardOf(this);
  // The container outlives this notifier: the reloads happen even when a reset replaced it.
  platform::ProviderContainer& container = ref().container();
  setState(State::loading());
  QCoro::Task<ClockRecord> running = action();
  const platform::Attempted<ClockRecord> attempted = co_await platform::attempt(std::move(running));
  const std::exception_ptr failure = attempted.failure();
  // The status is reloaded after a failure too, but the history only after a success, when there
  // is a new record to show.
  container.refresh(attendanceStatusProvider);
  if (failure) {
    debugLog("[attendance] ", QStringLiteral("clock action failed"));
    if (self) setState(State::failure(failure));
    co_return std::nullopt;
  }
  container.refresh(attendanceHistoryProvider);
  const std::optional<ClockRecord> record = attempted.value();
  if (self) setState(State::data(record));
  co_return record;
}

QCoro::Task<std::optional<ClockRecord>> AttendanceController::clockIn() {
  // this is passed on only to be guarded before the first wait; the ref is captured by value.
  return runAction([ref = ref(), this] { return locateThenClockIn(ref, this); });
}

QCoro::Task<std::optional<ClockRecord>> AttendanceController::clockOut() {
  // The repository is read at the call, before the state turns to loading, and the capture keeps
  // it alive for the request.
  return runAction([repository = ref().read(attendanceRepositoryProvider)] { return sendClockOut(repository); });
}

const platform::NotifierProvider<AttendanceController> attendanceControllerProvider{
    {.name = QStringLiteral("attendanceControllerProvider")}};

}  // namespace corvel
