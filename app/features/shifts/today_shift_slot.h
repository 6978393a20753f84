#pragma once
// Today's shift in time: the phase of one assignment at now, and the one slot of today that the
// shift card and the dashboard's date line show.

#include "app/features/shifts/shift_assignment.h"
#include "app/features/shifts/shift_phase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace corvel {

struct TodayShiftSlot {
  ShiftPhase phase = ShiftPhase::upcoming;
  QString shiftName;
  QDateTime start;
  QDateTime end;
  friend bool operator==(const TodayShiftSlot&, const TodayShiftSlot&) = default;
};

// The slot of the assignment at now: upcoming before its start, running before its end, else
// finished. None for no assignment, a cancelled one or unparsable times.
std::optional<TodayShiftSlot> todayShiftSlotOf(const std::optional<ShiftAssignment>& assignment, const QDateTime& now);

// Among the slots that start or end on now's day: the first running one; else the upcoming one
// with the earliest start; else the finished one with the latest end (the first wins a tie).
std::optional<TodayShiftSlot> pickTodayShiftSlot(const QList<ShiftAssignment>& assignments, const QDateTime& now);

}  // namespace corvel
