#pragma once
// The texts and the measure the shift card derives from today's shifts: the line under "Not
// clocked in", and how far the running shift has gone.

#include "app/core/l10n/app_localizations.h"
#include "app/features/shifts/shift_assignment.h"
#include "platform/reactive/async_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace corvel {

namespace shift_card_texts {
inline constexpr TextPair noShiftToday{"Hôm nay không có ca được xếp", "No shift scheduled today"};
inline constexpr TextPair inAt{"Vào ca ", "In at "};
inline constexpr TextPair outAt{" · hết ca ", " · out at "};
inline constexpr TextPair hasEnded{" đã hết giờ", " has ended"};
inline constexpr TextPair clockIn{"Vào ca", "Clock in"};
inline constexpr TextPair clockOut{"Kết thúc ca", "Clock out"};
inline constexpr TextPair howToStart{"Bấm “Vào ca” để bắt đầu làm việc và xem đơn hàng.",
                                     "Tap “Clock in” to start your shift and see orders."};
}  // namespace shift_card_texts

// Today's assignment as its times; without a loaded one "No shift scheduled today"; with none,
// the slot of today among the upcoming assignments: its times, or its name and " has ended".
QString todayShiftLine(const AppLocalizations& l10n,
                       const platform::AsyncValue<std::optional<ShiftAssignment>>& todayShift,
                       const platform::AsyncValue<QList<ShiftAssignment>>& upcoming, const QDateTime& now);

// The filled share (0..1) of the shift clocked in at `clockInAt`: the assignment's times placed on
// the clock-in's date (an end not after the start moves one day on), or 8 hours from the clock-in
// without one.
double shiftProgressFraction(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt,
                             const QDateTime& now);

}  // namespace corvel
