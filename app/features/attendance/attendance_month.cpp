/*
 * Works out what the attendance screen shows from plain records, without widgets or requests.
 * Records are first grouped into days, newest first; outcomes, lateness and the time line are then
 * read from a day, and the totals from the days together with the full record list. Today is a
 * parameter throughout, so results do not depend on the clock, though times are shown in the
 * machine's time zone.
 */
#include "app/features/attendance/attendance_month.h"

#include "app/core/errors/try_parse_date_time.h"

#include <QHash>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair workingNow{"đang làm", "working now"};
constexpr TextPair monthWord{"Tháng ", "Month "};

// Decides which records add minutes. A flagged record that is closed still counts while it waits
// for review; an open one adds nothing yet.
bool counts(const AttendanceRecord& record) { return !record.rejected && record.clockOutAt.has_value(); }

QString clockText(const QDateTime& value) { return value.toLocalTime().toString(QStringLiteral("HH:mm")); }

}  // namespace

// Any day of the month gives the same key. Stepping a month forward and a day back finds the last
// day across leap years and year ends: 2023-12-17 gives "2023-12-01|2023-12-31".
QString attendanceMonthKey(const QDate& month) {
  const QDate first(month.year(), month.month(), 1);
  const QDate last = first.addMonths(1).addDays(-1);
  return first.toString(Qt::ISODate) + QLatin1Char('|') + last.toString(Qt::ISODate);
}

QList<AttendanceDay> attendanceDaysOfMonth(const QDate& month, const QDate& today,
                                           const QList<AttendanceRecord>& records) {
  QHash<QString, QList<AttendanceRecord>> byDate;
  for (const AttendanceRecord& record : records) {
    // A record without a work date appears on no day, yet computeAttendanceMonthTotals still sees
    // it in the full list.
    if (!record.workDate.isEmpty()) byDate[record.workDate].append(record);
  }
  const int lastDay = month.daysInMonth();
  int endDay = lastDay;
  if (month.year() == today.year() && month.month() == today.month()) endDay = today.day();
  // Raises the end day for records later than today. With today on the 10th and a record on the
  // 11th, the list starts at the 11th rather than hiding that record.
  for (auto it = byDate.cbegin(); it != byDate.cend(); ++it) {
    const std::optional<QDateTime> parsed = tryParseDateTime(it.key());
    if (!parsed) continue;
    const QDate date = parsed->date();
    if (date.year() == month.year() && date.month() == month.month()) endDay = std::max(endDay, date.day());
  }
  QList<AttendanceDay> days;
  for (int day = std::min(lastDay, endDay); day >= 1; --day) {
    const QDate date(month.year(), month.month(), day);
    // Days are matched by text, so a work date must be exactly "yyyy-MM-dd" to be found. A day
    // without records gets an empty list.
    days.append(AttendanceDay{date, byDate.value(date.toString(Qt::ISODate))});
  }
  return days;
}

// The order of the tests is the rule: rejection beats a flag, and a flag beats a missing
// clock-out, so a flagged record that is still open is pending.
ShiftOutcome recordOutcome(const AttendanceRecord& record) {
  if (record.rejected) return ShiftOutcome::rejected;
  if (record.flagged) return ShiftOutcome::pending;
  if (!record.clockOutAt) return ShiftOutcome::open;
  if (record.reviewDecision == QLatin1String("ACCEPTED")) return ShiftOutcome::accepted;
  return ShiftOutcome::normal;
}

// The smallest enum value wins, so the declaration order of ShiftOutcome is the ranking;
// reordering it changes what each day shows.
std::optional<ShiftOutcome> dayOutcome(const AttendanceDay& day) {
  std::optional<ShiftOutcome> best;
  for (const AttendanceRecord& record : day.records) {
    const ShiftOutcome outcome = recordOutcome(record);
    if (!best || outcome < *best) best = outcome;
  }
  return best;
}

qint64 dayOvertimeMinutes(const AttendanceDay& day) {
  qint64 total = 0;
  for (const AttendanceRecord& record : day.records) {
    if (counts(record)) total += record.otMinutes;
  }
  return total;
}

// Needs both the late flag and at least 1 minute; values of 5 and 12 give 12, not 17. Rejected
// records are included, so callers that care must check the outcome themselves.
std::optional<qint64> dayLateMinutes(const AttendanceDay& day) {
  std::optional<qint64> largest;
  for (const AttendanceRecord& record : day.records) {
    if (!record.late || !record.lateMinutes || *record.lateMinutes < 1) continue;
    if (!largest || *record.lateMinutes > *largest) largest = record.lateMinutes;
  }
  return largest;
}

// A day counts as worked with one record that is not rejected, even an open one, while minutes
// need a closed record. Late days are counted per day but rejections per record, so two rejected
// records on one day add 2 to notCounted.
AttendanceMonthTotals computeAttendanceMonthTotals(const QList<AttendanceDay>& days,
                                                   const QList<AttendanceRecord>& records) {
  AttendanceMonthTotals totals;
  int lateDays = 0;
  for (const AttendanceDay& day : days) {
    if (std::any_of(day.records.begin(), day.records.end(), [](const AttendanceRecord& r) { return !r.rejected; })) {
      ++totals.daysWorked;
    }
    for (const AttendanceRecord& record : day.records) {
      if (!counts(record)) continue;
      totals.minutesWorked += record.minutesWorked;
      totals.overtimeMinutes += record.otMinutes;
    }
    if (dayLateMinutes(day)) ++lateDays;
  }
  bool anyLateMinutes = false;
  for (const AttendanceRecord& record : records) {
    if (record.rejected) ++totals.notCounted;
    if (record.lateMinutes) anyLateMinutes = true;
  }
  // Separates "nobody was late" from "lateness is unknown": a late_minutes of 0 is enough to
  // report 0 late days, and without any value the field stays empty.
  if (anyLateMinutes) totals.lateDays = lateDays;
  return totals;
}

QString attendanceTimelineText(const AttendanceDay& day, const AppLocalizations& l10n) {
  std::optional<QDateTime> firstIn;
  for (const AttendanceRecord& record : day.records) {
    if (record.clockInAt && (!firstIn || *record.clockInAt < *firstIn)) firstIn = record.clockInAt;
  }
  if (!firstIn) return QStringLiteral("—");
  // One open record makes the whole day read as in progress, even when its other records are
  // closed.
  const bool open = std::any_of(day.records.begin(), day.records.end(),
                                [](const AttendanceRecord& record) { return !record.clockOutAt; });
  if (open) return clockText(*firstIn) + QStringLiteral(" — ") + l10n.text(workingNow);
  const AttendanceRecord* latest = nullptr;
  for (const AttendanceRecord& record : day.records) {
    if (record.clockOutAt && (!latest || *record.clockOutAt > *latest->clockOutAt)) latest = &record;
  }
  QString out = QStringLiteral("—");
  // The "≈" follows the latest clock-out only; an earlier record that was closed automatically
  // leaves no mark.
  if (latest) out = (latest->autoClosed ? QStringLiteral("≈") : QString()) + clockText(*latest->clockOutAt);
  return clockText(*firstIn) + QStringLiteral("–") + out;
}

QString attendanceMonthLabel(const QDate& month, const QDate& today, const AppLocalizations& l10n) {
  QString label = l10n.text(monthWord) + QString::number(month.month());
  if (month.year() != today.year()) label += QLatin1Char('/') + QString::number(month.year());
  return label;
}

// Counting back from the 1st keeps addMonths from clamping the day, as 31 March minus a month
// would.
QList<QDate> attendanceMonthChoices(const QDate& today) {
  const QDate current(today.year(), today.month(), 1);
  QList<QDate> months;
  for (int back = 0; back < 12; ++back) months.append(current.addMonths(-back));
  return months;
}

}  // namespace corvel
