/*
 * Composes the dashboard's date line and keeps it current. updateView reads the clock once, lets
 * todaySlot pick a shift from two watched providers and hands both to homeDateLineText. The
 * consumer calls updateView again when a watched provider changes, and changeEvent does so for a
 * new language.
 */
#include "app/features/home/home_date_line.h"

#include "app/core/format/date_format.h"
#include "app/core/startup/app_clock.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_texts.h"
#include "app/features/shifts/home_today_shift_provider.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "app/ui/app_fonts.h"

#include <QEvent>

namespace corvel {

QString homeDateLineText(const AppLocalizations& l10n, const QDateTime& now,
                         const std::optional<TodayShiftSlot>& slot) {
  QString text =
      weekdayName(l10n, now.date().dayOfWeek()) + QStringLiteral(", ") + now.toString(QStringLiteral("dd/MM/yyyy"));
  if (!slot) return text;
  text += QStringLiteral(" · ") + slot->shiftName;
  switch (slot->phase) {
    case ShiftPhase::running: return text + l10n.text(home_texts::shiftRunning);
    case ShiftPhase::upcoming: return text + l10n.text(home_texts::shiftAt) + formatClock(slot->start);
    // A finished shift leaves the switch and takes the return below it, which also gives the
    // function a result after the last case.
    case ShiftPhase::finished: break;
  }
  return text + l10n.text(home_texts::shiftEnded);
}

HomeDateLine::HomeDateLine(QWidget* parent) : ElidedLabel({}, parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-date-line"));
  setFont(appFont(13));
  setColor(QColor::fromRgb(homeColors.muted));
  setMaxLines(maxLineCount);
  // The first call fills the label and also makes the first watches, without which no provider
  // change would reach this line.
  updateView();
}

// Today's assignment when there is one; else, once today's shift has been known, the best slot of
// the upcoming assignments; else none (the first load, or a failure without an earlier value).
std::optional<TodayShiftSlot> HomeDateLine::todaySlot(const QDateTime& now) {
  const platform::AsyncValue<std::optional<ShiftAssignment>> shift = consumer_.watch(homeTodayShiftProvider);
  if (shift.isData() && shift.value()) return todayShiftSlotOf(shift.value(), now);
  // Returning here leaves the upcoming assignments unwatched until today's shift has a value.
  if (!shift.hasValue()) return std::nullopt;
  const platform::AsyncValue<QList<ShiftAssignment>> upcoming = consumer_.watch(upcomingAssignmentsProvider);
  // Upcoming assignments that are still loading or have failed count as an empty list.
  return pickTodayShiftSlot(upcoming.isData() ? upcoming.value() : QList<ShiftAssignment>{}, now);
}

void HomeDateLine::updateView() {
  // One reading serves both the date and the phase, so the two cannot disagree around midnight.
  const QDateTime now = appClock();
  setText(homeDateLineText(l10nOf(this), now, todaySlot(now)));
}

void HomeDateLine::changeEvent(QEvent* event) {
  ElidedLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

}  // namespace corvel
