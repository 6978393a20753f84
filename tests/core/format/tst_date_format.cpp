/*
 * Checks the date and time formatters and the calendar-day helpers against fixed expected values.
 * QTest feeds a slot that has a partner ending in _data with that partner's rows, and the slot
 * fetches the columns by name. The rows share one process-wide time zone, which initTestCase sets
 * before the first of them and cleanupTestCase puts back after the last. Expected local times hold
 * only under that zone.
 */
#include "app/core/format/date_format.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <ctime>

using namespace corvel;

namespace {

// The value keeps UTC as its own zone, so its date() is the UTC day: 23:30 on 15 July stays the
// 15th, although local clocks already show 01:30 on the 16th.
QDateTime utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }
// Read in the process's current zone, so it must be called after initTestCase. Without hour and
// minute it gives midnight, the form in which dateOnly and addDays return a day.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

}  // namespace

// Runs in Central European time (UTC+1, summer time from the last Sunday of March) so that the
// conversions to local time and the daylight-saving change are the same on every machine.
class DateFormatTest : public QObject {
  Q_OBJECT
  QByteArray savedTz_;
  // Tells a TZ that was set but empty from one that was not set, as savedTz_ is empty in both
  // cases.
  bool hadTz_ = false;

 private Q_SLOTS:
  void initTestCase() {
    hadTz_ = qEnvironmentVariableIsSet("TZ");
    savedTz_ = qgetenv("TZ");
    // In a POSIX rule the offset counts westward, so CET-1 is one hour ahead of UTC; CEST without
    // an offset is one hour more. M3.5.0 is the last Sunday of March, M10.5.0/3 the last Sunday of
    // October at 03:00.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Makes the C library read TZ again; otherwise it could go on with the zone it had loaded
    // before.
    tzset();
  }
  void cleanupTestCase() {
    // The variable belongs to the whole process, so whatever runs later would inherit the test
    // zone.
    if (hadTz_)
      qputenv("TZ", savedTz_);
    else
      qunsetenv("TZ");
    tzset();
  }

  void clockAndShortDateTimeAreLocal_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("dateTime");
    QTest::newRow("winter") << utc(2024, 1, 15, 8, 5) << "09:05"
                            << "09:05 15/01/2024";
    // 22:30 UTC plus two hours of summer time is 00:30 on the 16th, so the date has to be taken
    // after the conversion.
    QTest::newRow("summer, next day") << utc(2024, 7, 15, 22, 30) << "00:30"
                                      << "00:30 16/07/2024";
    QTest::newRow("local stays") << local(2024, 12, 31, 23, 59) << "23:59"
                                 << "23:59 31/12/2024";
    // 07:00 at UTC+7 is midnight UTC and so 01:00 here: the value's own offset takes part in the
    // conversion.
    QTest::newRow("fixed offset") << QDateTime(QDate(2024, 1, 1), QTime(7, 0), Qt::OffsetFromUTC, 7 * 3600) << "01:00"
                                  << "01:00 01/01/2024";
  }
  void clockAndShortDateTimeAreLocal() {
    QFETCH(QDateTime, value);
    QFETCH(QString, clock);
    QFETCH(QString, dateTime);
    QCOMPARE(formatClock(value), clock);
    QCOMPARE(formatDateTimeShort(value), dateTime);
  }

  void isoDateKeepsTheValuesOwnZone_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    // Locally this is already the 16th, yet the 15th is expected: unlike formatDateTimeShort,
    // these functions do not convert first.
    QTest::newRow("utc late evening") << utc(2024, 7, 15, 23, 30) << "2024-07-15";
    QTest::newRow("local") << local(2024, 3, 5, 1, 0) << "2024-03-05";
    QTest::newRow("short year") << local(999, 1, 5) << "0999-01-05";
  }
  void isoDateKeepsTheValuesOwnZone() {
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(formatIsoDate(value), text);
    QCOMPARE(dateKey(value), text);
    QCOMPARE(formatIsoDate(value.date()), text);
    QCOMPARE(dateKey(value.date()), text);
  }

  void pad2_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("7") << 7 << "07";
    QTest::newRow("12") << 12 << "12";
    // Two is a least width, not a limit: 123 is not cut, and the minus of -5 counts towards the
    // width, so no zero is added.
    QTest::newRow("123") << 123 << "123";
    QTest::newRow("-5") << -5 << "-5";
  }
  void pad2() {
    QFETCH(int, value);
    QFETCH(QString, text);
    // Needs the prefix: inside the class the bare name would find the test slot, which hides the
    // function.
    QCOMPARE(corvel::pad2(value), text);
  }

  void dateOnlyReadsTheValuesOwnDay() {
    QCOMPARE(dateOnly(utc(2024, 7, 15, 23, 30)), local(2024, 7, 15));
    QCOMPARE(dateOnly(local(2024, 7, 15, 18, 45)), local(2024, 7, 15));
    // QDateTime's equality compares moments, not zones, so the checks above would also pass for
    // the same moment in UTC.
    QCOMPARE(dateOnly(local(2024, 7, 15)).timeSpec(), Qt::LocalTime);
  }

  void addDaysCountsCalendarDays_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDateTime>("result");
    QTest::newRow("month end") << local(2024, 1, 31, 15, 0) << 1 << local(2024, 2, 1);
    QTest::newRow("leap day") << local(2024, 2, 28, 9, 0) << 1 << local(2024, 2, 29);
    QTest::newRow("back over leap day") << local(2024, 3, 1) << -1 << local(2024, 2, 29);
    QTest::newRow("year end") << local(2024, 12, 31, 23, 0) << 1 << local(2025, 1, 1);
    // The time of day is dropped even when no day is added: 12:00 goes back to midnight.
    QTest::newRow("zero keeps the day") << local(2024, 5, 5, 12, 0) << 0 << local(2024, 5, 5);
    // 31 March has 23 hours, so 48 hours from midnight of the 30th would end at 01:00 on 1 April,
    // not at midnight.
    QTest::newRow("into summer time") << local(2024, 3, 30, 12, 0) << 2 << local(2024, 4, 1);
    // 27 October has 25 hours, so 48 hours from midnight of the 26th would end at 23:00 on the
    // 27th, a day short.
    QTest::newRow("into winter time") << local(2024, 10, 26, 23, 0) << 2 << local(2024, 10, 28);
  }
  void addDaysCountsCalendarDays() {
    QFETCH(QDateTime, value);
    QFETCH(int, days);
    QFETCH(QDateTime, result);
    QCOMPARE(addDays(value, days), result);
    QCOMPARE(addDays(value, days).time(), QTime(0, 0));
  }

  void summerTimeDayIsShort() {
    // The calendar, not 24-hour steps: the day of the change lasts 23 hours.
    const QDateTime start = addDays(local(2024, 3, 30, 12, 0), 1);
    QCOMPARE(start.secsTo(addDays(start, 1)), 23 * 3600);
  }

  void weekdayName_data() {
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("1") << 1 << "Thứ Hai"
                       << "Monday";
    QTest::newRow("2") << 2 << "Thứ Ba"
                       << "Tuesday";
    QTest::newRow("3") << 3 << "Thứ Tư"
                       << "Wednesday";
    QTest::newRow("4") << 4 << "Thứ Năm"
                       << "Thursday";
    QTest::newRow("5") << 5 << "Thứ Sáu"
                       << "Friday";
    QTest::newRow("6") << 6 << "Thứ Bảy"
                       << "Saturday";
    QTest::newRow("7") << 7 << "Chủ Nhật"
                       << "Sunday";
    // Numbers outside 1 to 7 give Sunday; 0, 8 and -1 fix this on both sides of the range.
    QTest::newRow("0") << 0 << "Chủ Nhật"
                       << "Sunday";
    QTest::newRow("8") << 8 << "Chủ Nhật"
                       << "Sunday";
    QTest::newRow("-1") << -1 << "Chủ Nhật"
                        << "Sunday";
  }
  void weekdayName() {
    QFETCH(int, weekday);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QCOMPARE(corvel::weekdayName(AppLocalizationsVi(), weekday), vi);
    QCOMPARE(corvel::weekdayName(AppLocalizationsEn(), weekday), en);
  }
};
CORVEL_TEST(DateFormatTest);

#include "tst_date_format.moc"
