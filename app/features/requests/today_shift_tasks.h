#pragma once
// The tasks of today's shift that the home page lists, and what "today" is for them: the date at
// UTC+07:00, the shops' own zone, whatever the zone of this machine.

#include "app/features/requests/assigned_task.h"

#include "platform/async/clock.h"

#include <QList>
#include <QString>

namespace corvel {

// The date of the clock's now at UTC+07:00 as "yyyy-MM-dd" (the caller reads the clock of
// deviceClockProvider).
QString shiftDateToday(const platform::Clock& clock);

// The doing tasks, then the waiting ones, that are a shift's tasks of `date` exactly.
QList<AssignedTask> todayShiftTasks(const TaskBoard& board, const QString& date);

}  // namespace corvel
