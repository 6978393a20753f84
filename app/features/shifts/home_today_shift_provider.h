#pragma once
// The shift assignment around now that the dashboard and the shift status card show. It lives for
// the session and belongs to the data group of shifts; a session change resets it. "Now" comes
// from the app's clock when it builds; nothing ticks with time.

#include "app/features/shifts/shift_assignment.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <optional>

namespace corvel {

// The assignment of yesterday or today that is current now (see pickCurrentShift); none without one.
[[nodiscard]] QCoro::Task<std::optional<ShiftAssignment>> loadHomeTodayShift(platform::Ref ref);
extern const platform::FutureProvider<std::optional<ShiftAssignment>> homeTodayShiftProvider;

}  // namespace corvel
