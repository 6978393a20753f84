/*
 * Turns today's shift and the given time into what the shift card shows: a line of text and a
 * filled share. The line prefers today's assignment and falls back to a slot picked from the
 * upcoming list. The share places the assignment's wall times on the date of the clock-in and
 * measures `now` against them. Nothing is kept between calls, so the caller asks again as time
 * moves on.
 */
#include "app/features/attendance/today_shift_line.h"

#include "app/core/format/date_format.h"
#include "app/features/shifts/today_shift_slot.h"

#include <QStringList>
#include <QTimeZone>
#include <algorithm>

namespace corvel {
namespace {

using namespace shift_card_texts;

constexpr qint64 shiftWithoutAssignmentSeconds = 8 * 3600;

// Hour and minute of an "HH:mm[:ss]" text; a missing or unparsable part is 0.
QTime wallTimeOf(const QString& text) {
  // Seconds are dropped: "08:30:15" gives 08:30.
  const QStringList parts = text.split(QLatin1Char(':'));
  const int hour = parts.size() > 0 ? parts[0].toInt() : 0;
  const int minute = parts.size() > 1 ? parts[1].toInt() : 0;
  return QTime(hour, minute);
}

// A time out of range, such as "25:00", makes an invalid QTime and counts as midnight.
QDateTime onDateOf(const QDateTime& day, const QString& time) {
  const QTime wall = wallTimeOf(time);
  return QDateTime(day.date(), wall.isValid() ? wall : QTime(0, 0), day.timeZone());
}

}  // namespace

QString todayShiftLine(const AppLocalizations& l10n,
                       const platform::AsyncValue<std::optional<ShiftAssignment>>& todayShift,
                       const platform::AsyncValue<QList<ShiftAssignment>>& upcoming, const QDateTime& now) {
  // What is held stays through a reload.
  if (!todayShift.hasValue()) return l10n.text(noShiftToday);
  if (const std::optional<ShiftAssignment>& assignment = todayShift.value()) {
    return l10n.text(inAt) + assignment->startTime + l10n.text(outAt) + assignment->endTime;
  }
  const std::optional<TodayShiftSlot> slot =
      pickTodayShiftSlot(upcoming.hasValue() ? upcoming.value() : QList<ShiftAssignment>{}, now);
  if (!slot) return l10n.text(noShiftToday);
  if (slot->phase == ShiftPhase::finished) return slot->shiftName + l10n.text(hasEnded);
  return l10n.text(inAt) + formatClock(slot->start) + l10n.text(outAt) + formatClock(slot->end);
}

double shiftProgressFraction(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt,
                             const QDateTime& now) {
  double fraction = 0;
  if (!assignment) {
    fraction = double(clockInAt.secsTo(now)) / double(shiftWithoutAssignmentSeconds);
  } else {
    const QDateTime start = onDateOf(clockInAt, assignment->startTime);
    QDateTime end = onDateOf(clockInAt, assignment->endTime);
    // A shift from 22:00 to 06:00 ends the next day and is 8 hours long, so at 02:00 the share is
    // 4 / 8 = 0.5.
    if (end <= start) end = end.addDays(1);
    const qint64 length = start.secsTo(end);
    fraction = length > 0 ? double(start.secsTo(now)) / double(length) : 0;
  }
  // Before the start the share is negative and past the end it is above 1; both are cut to the
  // range.
  return std::clamp(fraction, 0.0, 1.0);
}

}  // namespace corvel
