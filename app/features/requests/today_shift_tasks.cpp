/*
 * Finds the date in the shops' zone and picks the board's tasks for it, comparing dates as text.
 */
#include "app/features/requests/today_shift_tasks.h"

namespace corvel {
namespace {

constexpr qint64 shopZoneOffsetSeconds = 7 * 3600;

}  // namespace

QString shiftDateToday(const platform::Clock& clock) {
  // Shifts the UTC time by seven hours and then takes its date: 18:30 UTC on 4 May is 01:30 on 5
  // May, giving the 5th.
  return clock.now().toUTC().addSecs(shopZoneOffsetSeconds).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QList<AssignedTask> todayShiftTasks(const TaskBoard& board, const QString& date) {
  QList<AssignedTask> kept;
  for (const QList<AssignedTask>* list : {&board.doing, &board.waiting}) {
    for (const AssignedTask& task : *list) {
      // Both dates must be written alike, as "2024-05-05" does not equal "2024-5-5".
      if (task.targetKind == QLatin1String("SHIFT") && task.targetWorkDate == date) kept.append(task);
    }
  }
  return kept;
}

}  // namespace corvel
