#pragma once
// Dates and times as the app shows them, and the calendar helpers of the date pickers.

#include "app/core/l10n/app_localizations.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace corvel {

// "HH:mm" in local time.
QString formatClock(const QDateTime& value);
// "HH:mm dd/MM/yyyy" in local time.
QString formatDateTimeShort(const QDateTime& value);
// "yyyy-MM-dd" of the value in its own time zone (no conversion).
QString formatIsoDate(const QDateTime& value);
QString formatIsoDate(const QDate& date);
// The same text as formatIsoDate, built from the fields: the year padded to four digits.
QString dateKey(const QDateTime& value);
QString dateKey(const QDate& date);
// The decimal text padded on the left with "0" to two characters.
QString pad2(int value);
// Local 00:00 on the value's own year, month and day.
QDateTime dateOnly(const QDateTime& value);
// Local 00:00 on the value's own day plus `days` calendar days.
QDateTime addDays(const QDateTime& value, int days);
// 1 Monday … 6 Saturday; any other number is Sunday.
QString weekdayName(const AppLocalizations& l10n, int weekday);

}  // namespace corvel
