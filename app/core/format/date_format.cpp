/*
 * Formats dates and times and moves between days: the clock texts convert to local time first,
 * while the ISO texts, day keys and day helpers read the date the value already carries.
 */
#include "app/core/format/date_format.h"

namespace corvel {
namespace {

// Index 0 is Monday, hence the minus 1 in weekdayName. Sunday stands apart as the fallback, so 0
// and 7 both reach it.
constexpr TextPair weekdays[] = {
    {"Thứ Hai", "Monday"},   {"Thứ Ba", "Tuesday"}, {"Thứ Tư", "Wednesday"},
    {"Thứ Năm", "Thursday"}, {"Thứ Sáu", "Friday"}, {"Thứ Bảy", "Saturday"},
};
constexpr TextPair sunday{"Chủ Nhật", "Sunday"};

QDateTime localMidnight(const QDate& date) { return QDateTime(date, QTime(0, 0), Qt::LocalTime); }

}  // namespace

QString formatClock(const QDateTime& value) { return value.toLocalTime().toString(QStringLiteral("HH:mm")); }

QString formatDateTimeShort(const QDateTime& value) {
  return value.toLocalTime().toString(QStringLiteral("HH:mm dd/MM/yyyy"));
}

QString formatIsoDate(const QDateTime& value) { return value.toString(QStringLiteral("yyyy-MM-dd")); }

QString formatIsoDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString dateKey(const QDateTime& value) { return dateKey(value.date()); }

QString dateKey(const QDate& date) {
  return QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + pad2(date.month()) +
         QLatin1Char('-') + pad2(date.day());
}

QString pad2(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

QDateTime dateOnly(const QDateTime& value) { return localMidnight(value.date()); }

// Counts calendar days, not 24-hour spans, so a daylight-saving change in between does not shift
// the resulting day.
QDateTime addDays(const QDateTime& value, int days) { return localMidnight(value.date().addDays(days)); }

QString weekdayName(const AppLocalizations& l10n, int weekday) {
  return l10n.text(weekday >= 1 && weekday <= 6 ? weekdays[weekday - 1] : sunday);
}

}  // namespace corvel
