#pragma once
// Placing shift assignments on the clock: the local date-time of a day and a wall time, the
// working window of an assignment, and the assignment whose window holds now.

#include "app/features/shifts/shift_assignment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// The local date-time of the date's day at the time's hour and minute (seconds ignored); none when
// the date does not parse or the time has no "HH:mm". Out-of-range hours and minutes roll over.
std::optional<QDateTime> combineDateAndTime(const QString& date, const QString& time);

struct CurrentShiftWindow {
  ShiftAssignment assignment;
  QDateTime start;
  QDateTime end;  // already on the next day for an overnight shift
  friend bool operator==(const CurrentShiftWindow&, const CurrentShiftWindow&) = default;
};

// Start and end of the assignment, the end 24 hours later when its time sorts before the start's;
// none when either does not parse. The status is not looked at.
std::optional<CurrentShiftWindow> shiftWindowOf(const ShiftAssignment& assignment);

// The assignment whose window (from an hour before its start to two hours after its end) holds
// now, skipping cancelled and unparsable ones: a running one beats one that is not, then the
// later start wins, then the first in the list.
std::optional<CurrentShiftWindow> pickCurrentShift(const QList<ShiftAssignment>& assignments, const QDateTime& now);

}  // namespace corvel
