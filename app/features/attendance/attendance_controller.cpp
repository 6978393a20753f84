#include "app/features/attendance/attendance_controller.h"

#include "app/core/log/debug_log.h"
#include "app/features/attendance/attendance_repository.h"
#include "platform/async/guard.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {

platform::AsyncValue<std::optional<ClockRecord>> AttendanceController::build() {
  return platform::AsyncValue<std::optional<ClockRecord>>::data(std::nullopt);
}

QCoro::Task<std::optional<ClockRecord>> AttendanceController::clockOut() {
  using State = platform::AsyncValue<std::optional<ClockRecord>>;
  const auto self = platform::guardOf(this);
  // The container outlives this notifier: the reloads happen even when a reset replaced it.
  platform::ProviderContainer& container = ref().container();
  const std::shared_ptr<AttendanceRepository> repository = ref().read(attendanceRepositoryProvider);
  setState(State::loading());
  std::optional<ClockRecord> record;
  std::exception_ptr failure;
  try {
    record = co_await repository->clockOut(QString());
  } catch (...) {
    failure = std::current_exception();
  }
  container.invalidate(attendanceStatusProvider);
  if (failure) {
    debugLog("[attendance] ", QStringLiteral("clock-out failed"));
    if (self) setState(State::failure(failure));
    co_return std::nullopt;
  }
  container.invalidate(attendanceHistoryProvider);
  if (self) setState(State::data(record));
  co_return record;
}

const platform::NotifierProvider<AttendanceController> attendanceControllerProvider{
    {.name = QStringLiteral("attendanceControllerProvider")}};

}  // namespace corvel
