#pragma once
// The clock actions of the signed-in staff member. Its state is loading while an action runs, then
// data (the last closing record, none before the first), or the error of the last failed action.

#include "app/features/attendance/attendance_status.h"
#include "platform/reactive/async_value.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <optional>

namespace corvel {

class AttendanceController : public platform::Notifier<platform::AsyncValue<std::optional<ClockRecord>>> {
 public:
  platform::AsyncValue<std::optional<ClockRecord>> build() override;

  // POST "/attendance/clock-out" with an empty note. The closing record, or none when the request
  // or its reply failed (the state holds that error). Either way the attendance status is loaded
  // again; on success the attendance history too. Never throws.
  [[nodiscard]] QCoro::Task<std::optional<ClockRecord>> clockOut();
};

extern const platform::NotifierProvider<AttendanceController> attendanceControllerProvider;

}  // namespace corvel
