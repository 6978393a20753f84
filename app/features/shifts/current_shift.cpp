/*
 * Turns the text dates and times of shift assignments into date-times and picks the one that
 * matters at a given moment. combineDateAndTime parses a day with a clock time, shiftWindowOf
 * calls it for both ends, and pickCurrentShift compares the windows with `now`. Input that does
 * not parse travels up as nullopt, so one bad assignment is skipped and the rest still count.
 */
#include "app/features/shifts/current_shift.h"

#include "app/core/errors/try_parse_date_time.h"

#include <QStringList>

namespace corvel {
namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;
constexpr qint64 windowLeadSeconds = 60 * 60;
constexpr qint64 windowTrailSeconds = 2 * 60 * 60;

// C++ division truncates toward zero, so a negative remainder takes one more off: -60 by 1440
// gives -1, not 0. `by` must be positive.
qint64 floorDiv(qint64 value, qint64 by) { return value / by - (value % by < 0 ? 1 : 0); }

}  // namespace

std::optional<QDateTime> combineDateAndTime(const QString& date, const QString& time) {
  const std::optional<QDateTime> day = tryParseDateTime(date);
  if (!day) return std::nullopt;
  const QStringList parts = time.split(QLatin1Char(':'));
  if (parts.size() < 2) return std::nullopt;
  bool hourOk = false;
  bool minuteOk = false;
  const int hour = parts[0].toInt(&hourOk, 10);
  const int minute = parts[1].toInt(&minuteOk, 10);
  if (!hourOk || !minuteOk) return std::nullopt;
  const qint64 minutes = qint64(hour) * 60 + minute;
  // "24:30" is 1470 minutes: offset 1 and minute 30, so 00:30 on the next day. "-1:00" is -60:
  // offset -1 and minute 1380, so 23:00 on the day before.
  const qint64 dayOffset = floorDiv(minutes, 24 * 60);
  const qint64 minuteOfDay = minutes - dayOffset * 24 * 60;
  return QDateTime(day->date().addDays(dayOffset), QTime(int(minuteOfDay / 60), int(minuteOfDay % 60)));
}

std::optional<CurrentShiftWindow> shiftWindowOf(const ShiftAssignment& assignment) {
  const std::optional<QDateTime> start = combineDateAndTime(assignment.workDate, assignment.startTime);
  std::optional<QDateTime> end = combineDateAndTime(assignment.workDate, assignment.endTime);
  if (!start || !end) return std::nullopt;
  if (assignment.endTime < assignment.startTime) end = end->addSecs(secondsPerDay);
  return CurrentShiftWindow{assignment, *start, *end};
}

std::optional<CurrentShiftWindow> pickCurrentShift(const QList<ShiftAssignment>& assignments, const QDateTime& now) {
  std::optional<CurrentShiftWindow> pick;
  bool pickRunning = false;
  for (const ShiftAssignment& assignment : assignments) {
    if (assignment.isCancelled()) continue;
    std::optional<CurrentShiftWindow> window = shiftWindowOf(assignment);
    if (!window) continue;
    if (now < window->start.addSecs(-windowLeadSeconds) || now >= window->end.addSecs(windowTrailSeconds)) continue;
    const bool running = window->start <= now && now < window->end;
    // With shifts 06:00–14:00 and 14:00–22:00, both windows hold 14:30, and the second wins
    // because it is running. At 13:30 the first is running and stays.
    if (!pick || (running && !pickRunning) || (running == pickRunning && pick->start < window->start)) {
      pick = std::move(window);
      pickRunning = running;
    }
  }
  return pick;
}

}  // namespace corvel
