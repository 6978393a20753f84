#pragma once
// The one runner of the clock actions of the signed-in staff member. Its state is loading while an
// action runs, then data (the last record, none before the first action), or the error of the last
// failed action. Controls that clock in or out are disabled while it is loading.

#include "app/features/attendance/attendance_status.h"
#include "platform/reactive/async_value.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>

namespace corvel {

class AttendanceController : public platform::Notifier<platform::AsyncValue<std::optional<ClockRecord>>> {
 public:
  using Action = std::function<QCoro::Task<ClockRecord>()>;

  platform::AsyncValue<std::optional<ClockRecord>> build() override;

  // Runs the action: the record, or none when it failed (the state then holds the failure). The
  // attendance status loads again either way, the history only on success. Never throws.
  [[nodiscard]] QCoro::Task<std::optional<ClockRecord>> runAction(Action action);
  // Looks up the position (kept in lastLocation before the request), then POST
  // "/attendance/clock-in".
  [[nodiscard]] QCoro::Task<std::optional<ClockRecord>> clockIn();
  // POST "/attendance/clock-out" with an empty note.
  [[nodiscard]] QCoro::Task<std::optional<ClockRecord>> clockOut();

  // The position of the latest clock-in attempt; none before the first.
  const std::optional<LocationResult>& lastLocation() const { return lastLocation_; }
  // The failure the state holds; null unless it is an error.
  std::exception_ptr lastError() const;

 private:
  friend QCoro::Task<ClockRecord> locateThenClockIn(platform::Ref ref, AttendanceController* controller);

  std::optional<LocationResult> lastLocation_;
};

extern const platform::NotifierProvider<AttendanceController> attendanceControllerProvider;

}  // namespace corvel
