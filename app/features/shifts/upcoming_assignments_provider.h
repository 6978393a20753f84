#pragma once
// The staff member's shift assignments from yesterday on.

#include "app/features/shifts/shift_assignment.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// From the day of the app clock's now minus 24 hours, without an end; empty while there is no
// current staff id (no request then).
[[nodiscard]] QCoro::Task<QList<ShiftAssignment>> loadUpcomingAssignments(platform::Ref ref);
extern const platform::FutureProvider<QList<ShiftAssignment>> upcomingAssignmentsProvider;

}  // namespace corvel
