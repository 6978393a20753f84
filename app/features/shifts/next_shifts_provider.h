#pragma once
// The person's next shifts at all of their workplaces, kept for the signed-in session.

#include "app/features/shifts/next_shift.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

// Empty while there is no current staff id (no request then).
[[nodiscard]] QCoro::Task<QList<NextShift>> loadNextShifts(platform::Ref ref);
extern const platform::FutureProvider<QList<NextShift>> nextShiftsProvider;

}  // namespace corvel
