#pragma once
// The assignments of one week, keyed by its Monday at 00:00 local time: from that day to the
// calendar day six days later.

#include "app/features/shifts/shift_assignment.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<ShiftAssignment>> loadWeekAssignments(platform::Ref ref, QDateTime monday);
extern const platform::FutureProviderFamily<QList<ShiftAssignment>, QDateTime> weekAssignmentsProvider;

}  // namespace corvel
