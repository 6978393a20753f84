/*
 * Places an assignment's window against now and picks one slot for today: a running shift first,
 * else the earliest upcoming one, else the one that finished last.
 */
#include "app/features/shifts/today_shift_slot.h"

#include "app/features/shifts/current_shift.h"

namespace corvel {

std::optional<TodayShiftSlot> todayShiftSlotOf(const std::optional<ShiftAssignment>& assignment, const QDateTime& now) {
  if (!assignment || assignment->isCancelled()) return std::nullopt;
  const std::optional<CurrentShiftWindow> window = shiftWindowOf(*assignment);
  if (!window) return std::nullopt;
  // The start is inclusive and the end exclusive: a shift from 08:00 to 12:00 is finished at 12:00
  // sharp.
  const ShiftPhase phase = now < window->start ? ShiftPhase::upcoming
                           : now < window->end ? ShiftPhase::running
                                               : ShiftPhase::finished;
  return TodayShiftSlot{phase, assignment->shiftName, window->start, window->end};
}

std::optional<TodayShiftSlot> pickTodayShiftSlot(const QList<ShiftAssignment>& assignments, const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  std::optional<TodayShiftSlot> upcoming;
  std::optional<TodayShiftSlot> finished;
  for (const ShiftAssignment& assignment : assignments) {
    std::optional<TodayShiftSlot> slot = todayShiftSlotOf(assignment, now);
    // Either end may fall on today, so a night shift from yesterday 22:00 to today 06:00 still
    // counts.
    if (!slot || (slot->start.date() != today && slot->end.date() != today)) continue;
    switch (slot->phase) {
      // The first running shift in list order ends the search.
      case ShiftPhase::running: return slot;
      case ShiftPhase::upcoming:
        // The strict comparison keeps the earlier list entry when two starts are equal.
        if (!upcoming || slot->start < upcoming->start) upcoming = std::move(slot);
        break;
      case ShiftPhase::finished:
        if (!finished || slot->end > finished->end) finished = std::move(slot);
        break;
    }
  }
  return upcoming ? upcoming : finished;
}

}  // namespace corvel
