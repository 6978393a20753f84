/*
 * Pure calculations on dates and assignment lists: nothing is stored, and today and now come in as
 * arguments. The card state rests on timeOnDay, and canDeclineAssignment rests on the card state,
 * so a change in how times are parsed reaches both the card and the right to decline.
 */
#include "app/features/shifts/my_shifts_week.h"

#include "app/core/format/date_format.h"

#include <QStringList>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair todayWord{"Hôm nay", "Today"};
constexpr TextPair tomorrowWord{"Mai", "Tomorrow"};

// The wall time on the day; none without "H:M" of two whole numbers.
std::optional<QDateTime> timeOnDay(const QDate& day, const QString& time) {
  // Parts after the second are ignored, so "08:30:45" gives 08:30.
  const QStringList parts = time.split(QLatin1Char(':'));
  if (parts.size() < 2) return std::nullopt;
  bool hourOk = false;
  bool minuteOk = false;
  const int hour = parts.at(0).toInt(&hourOk);
  const int minute = parts.at(1).toInt(&minuteOk);
  if (!hourOk || !minuteOk) return std::nullopt;
  const QTime wall(hour, minute);
  if (!wall.isValid()) return std::nullopt;
  return QDateTime(day, wall);
}

}  // namespace

// Wednesday is day 3, so 1 - 3 steps back two days; Sunday, day 7, steps back six and stays in the
// week that began before it.
QDate mondayOf(const QDate& day) { return day.addDays(1 - day.dayOfWeek()); }

QDate shownDayOf(const std::optional<QDate>& selectedDay, const QDate& weekStart, int weekOffset, const QDate& today) {
  const QDate fallback = weekOffset == 0 ? today : weekStart;
  const QDate shown = selectedDay.value_or(fallback);
  if (shown < weekStart || shown > weekStart.addDays(6)) return fallback;
  return shown;
}

QMap<QString, QList<ShiftAssignment>> groupAssignmentsByDay(const QList<ShiftAssignment>& assignments) {
  QMap<QString, QList<ShiftAssignment>> byDay;
  for (const ShiftAssignment& assignment : assignments) {
    if (assignment.isCancelled() || assignment.workDate.isEmpty()) continue;
    byDay[assignment.workDate].append(assignment);
  }
  for (QList<ShiftAssignment>& day : byDay) {
    // Text order equals time order only while hours have two digits: "9:00" would sort after
    // "10:00". The stable sort keeps equal start times in their input order.
    std::stable_sort(day.begin(), day.end(), [](const ShiftAssignment& a, const ShiftAssignment& b) {
      return QString::compare(a.startTime, b.startTime, Qt::CaseSensitive) < 0;
    });
  }
  return byDay;
}

ShiftCardState shiftCardStateOf(const ShiftAssignment& assignment, const QDate& day, const QDateTime& now) {
  const std::optional<QDateTime> start = timeOnDay(day, assignment.startTime);
  std::optional<QDateTime> end = timeOnDay(day, assignment.endTime);
  if (!start || !end) return day < now.toLocalTime().date() ? ShiftCardState::past : ShiftCardState::scheduled;
  // "22:00" to "06:00" ends on the next day. Equal texts stay on the same day, so such a shift
  // goes from scheduled straight to past.
  if (QString::compare(assignment.endTime, assignment.startTime, Qt::CaseSensitive) < 0) {
    end = QDateTime(day.addDays(1), end->time());
  }
  // The start belongs to the shift and the end does not: at the exact end time the card is already
  // past.
  if (now < *start) return ShiftCardState::scheduled;
  if (now < *end) return ShiftCardState::working;
  return ShiftCardState::past;
}

bool canDeclineAssignment(const ShiftAssignment& assignment, const QDate& day, const QDateTime& now) {
  return !assignment.rejectedAt && !assignment.isCancelled() &&
         shiftCardStateOf(assignment, day, now) == ShiftCardState::scheduled;
}

QString weekDayLabel(const QDate& day, const QDate& today, const AppLocalizations& l10n) {
  const QString label = weekdayName(l10n, day.dayOfWeek()) + QLatin1Char(' ') + day.toString(QStringLiteral("dd/MM"));
  if (day == today) return l10n.text(todayWord) + QStringLiteral(" · ") + label;
  if (day == today.addDays(1)) return l10n.text(tomorrowWord) + QStringLiteral(" · ") + label;
  return label;
}

int weekAssignmentColumns(int width) {
  if (width >= 1400) return 3;
  if (width >= 560) return 2;
  return 1;
}

}  // namespace corvel
