#pragma once
// The month of the attendance screen worked out from its records: the days shown, the outcome
// of each record and day, the day's overtime and lateness, the month's totals, the time line of a
// day, the month's label and the months the picker offers.

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_day.h"
#include "app/features/attendance/shift_outcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvel {

// The key of attendanceHistoryProvider for the month of `month`: its first day, "|", its last day,
// each "yyyy-MM-dd" ("2024-02-01|2024-02-29").
QString attendanceMonthKey(const QDate& month);

// The month's days from the end day down to the 1st, each with its records (possibly none). The
// end day is the month's last day, or today in the current month, raised to the latest day of
// that month that holds a record.
QList<AttendanceDay> attendanceDaysOfMonth(const QDate& month, const QDate& today,
                                           const QList<AttendanceRecord>& records);

ShiftOutcome recordOutcome(const AttendanceRecord& record);
// The outcome of the highest rank among the day's records; none without records.
std::optional<ShiftOutcome> dayOutcome(const AttendanceDay& day);

// Counting records: not rejected, with a clock-out.
qint64 dayOvertimeMinutes(const AttendanceDay& day);
// The largest late_minutes (at least 1) of the day's late records; none when there is none.
std::optional<qint64> dayLateMinutes(const AttendanceDay& day);

struct AttendanceMonthTotals {
  int daysWorked = 0;
  qint64 minutesWorked = 0;
  qint64 overtimeMinutes = 0;
  int notCounted = 0;           // rejected records of the whole list
  std::optional<int> lateDays;  // present once any record carries late_minutes
  friend bool operator==(const AttendanceMonthTotals&, const AttendanceMonthTotals&) = default;
};

AttendanceMonthTotals computeAttendanceMonthTotals(const QList<AttendanceDay>& days,
                                                   const QList<AttendanceRecord>& records);

// "07:58–17:02", "≈" before a clock-out the system set, "07:58 — working now" while a record is
// open, "—" without a clock-in.
QString attendanceTimelineText(const AttendanceDay& day, const AppLocalizations& l10n);

// "Month 3", or "Month 3/2023" for another year than today's.
QString attendanceMonthLabel(const QDate& month, const QDate& today, const AppLocalizations& l10n);

// The first days of today's month and the eleven before it, newest first.
QList<QDate> attendanceMonthChoices(const QDate& today);

}  // namespace corvel
