/*
 * Checks the attendance history's functions without a window or a server: the time typed for a
 * claim, the texts shown for minutes and failures, and the days, outcomes and totals of a month.
 * Small builders make records, shifts and failed replies from short strings, so each test spells
 * out just what matters to it. A slot ending in _data fills a table, and QtTest runs the slot of
 * the same name once for each row. Month tests first turn records into a list of days, newest
 * first, and then hand that list to the functions that sum it up.
 */
#include "app/core/errors/error_message.h"
#include "app/features/attendance/attendance_month.h"
#include "app/features/attendance/clock_out_claim_dialog.h"
#include "app/features/attendance/clock_out_correction_card.h"
#include "platform/http/http_error.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

namespace history_test {

using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

// Text that does not fit this format gives an invalid QDateTime, not an error, so a typo in a
// test's time shows up as a failed comparison.
QDateTime at(const QString& text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm")); }

// Builds a closed 08:00 to 17:00 record unless told otherwise. Passing std::nullopt as the last
// argument leaves clockOutAt unset, which is how the tests make a shift that is still open.
AttendanceRecord record(const QString& id, const QString& day, std::optional<QString> in = QStringLiteral("08:00"),
                        std::optional<QString> out = QStringLiteral("17:00")) {
  AttendanceRecord r;
  r.id = id;
  r.workDate = day;
  if (in) r.clockInAt = at(day + QLatin1Char(' ') + *in);
  if (out) r.clockOutAt = at(day + QLatin1Char(' ') + *out);
  // 540 is the nine hours from 08:00 to 17:00. It is not worked out from the arguments, so an open
  // record carries 540 too.
  r.minutesWorked = 540;
  return r;
}

// The values are filled in by position, so their order here must follow AutoClosedShift. Just the
// clock-in and the system's guessed clock-out vary between tests.
AutoClosedShift shift(const QString& in, const QString& guess) {
  return {QStringLiteral("a1"), {}, at(in), at(guess), 0};
}

// Wraps a 409 reply whose body is {"error": {"code": ...}}. It is returned as an exception_ptr
// because claimErrorMessage takes the failure in that form, so nothing has to be thrown here.
std::exception_ptr replyWithCode(const QString& code) {
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/attendance/a1/clockout-claim");
  const HttpResponse response{409, {}, nlohmann::json{{"error", {{"code", code.toStdString()}}}}, request};
  return std::make_exception_ptr(HttpError(HttpErrorType::badReply, request, QStringLiteral("reply"), response));
}

// The language is fixed by name so that the expected texts do not depend on the locale of the
// machine running the tests.
const AppLocalizations& english() { return lookupAppLocalizations(QLocale(QLocale::English)); }
const AppLocalizations& vietnamese() { return lookupAppLocalizations(QLocale(QLocale::Vietnamese)); }

}  // namespace history_test

// Test columns keep their values through Qt's meta-type system. The declaration has to stand
// outside any namespace and before the first addColumn or QFETCH that uses the list.
Q_DECLARE_METATYPE(QList<corvel::AttendanceRecord>)

using namespace history_test;

// The claim of the real leaving time: reading the typed time, the texts of failures and minutes,
// and which correction a day offers.
class ClockOutClaimTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void parseClaimTime_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("clockIn");
    QTest::addColumn<QString>("guess");
    QTest::addColumn<QString>("expected");  // empty: refused
    // Shared by the refused rows: a plain day shift, so that the typed text itself is the reason
    // for the refusal.
    const QString in = QStringLiteral("2024-05-01 08:00");
    const QString guess = QStringLiteral("2024-05-01 17:00");
    // Clock-in is moved to 06:00 so that 07:05 lies after it on the same day. With the shared
    // 08:00, the typed time would fall before the clock-in and this row would test the rollover as
    // well.
    QTest::newRow("spaces and one digit") << " 7:5 "
                                          << "2024-05-01 06:00" << guess << "2024-05-01 07:05";
    // 24:00 is refused, not read as midnight of the next day.
    QTest::newRow("24:00") << "24:00" << in << guess << "";
    QTest::newRow("no minute") << "7" << in << guess << "";
    QTest::newRow("minute 60") << "7:60" << in << guess << "";
    QTest::newRow("seconds") << "7:30:00" << in << guess << "";
    QTest::newRow("letters") << "a:b" << in << guess << "";
    // On the guess's day, 01:30 would be 2024-05-01 01:30, before the 22:00 clock-in, so the
    // result moves one day on to 2024-05-02.
    QTest::newRow("after midnight rolls over") << "01:30"
                                               << "2024-05-01 22:00"
                                               << "2024-05-01 23:59"
                                               << "2024-05-02 01:30";
    // Both 2024-05-01 23:30 and 2024-05-02 23:30 come after the clock-in. The expected one takes
    // its date from the guess, 2024-05-02, which shows which day the typed time is first placed
    // on.
    QTest::newRow("the guess's day, not the clock-in's") << "23:30"
                                                         << "2024-05-01 22:00"
                                                         << "2024-05-02 02:00"
                                                         << "2024-05-02 23:30";
  }
  void parseClaimTime() {
    QFETCH(QString, input);
    QFETCH(QString, clockIn);
    QFETCH(QString, guess);
    QFETCH(QString, expected);
    // The corvel:: prefix is needed: inside the class, the plain name finds this test slot and
    // hides the function under test. The other slots named after their function do the same.
    const std::optional<QDateTime> parsed = corvel::parseClaimTime(input, shift(clockIn, guess));
    if (expected.isEmpty()) {
      QCOMPARE(parsed, std::nullopt);
    } else {
      QCOMPARE(parsed, std::optional<QDateTime>(at(expected)));
    }
  }

  // A part that is zero is left out, so 60 gives "1h" and 125, being 2 * 60 + 5, gives "2h 5m".
  // Zero itself still shows "0m", and a negative count is shown as zero. The two languages differ
  // here in the minute letter alone.
  void formatWorkedMinutes_data() {
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    QTest::newRow("zero") << qint64(0) << "0m"
                          << "0p";
    QTest::newRow("negative") << qint64(-5) << "0m"
                              << "0p";
    QTest::newRow("an hour") << qint64(60) << "1h"
                             << "1h";
    QTest::newRow("two hours five") << qint64(125) << "2h 5m"
                                    << "2h 5p";
  }
  void formatWorkedMinutes() {
    QFETCH(qint64, minutes);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    QCOMPARE(corvel::formatWorkedMinutes(minutes, english()), en);
    QCOMPARE(corvel::formatWorkedMinutes(minutes, vietnamese()), vi);
  }

  // The rows differ just in the code inside the reply, so the text has to be chosen by that code
  // and not by the 409 status, which they share.
  void claimErrorMessage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("en");
    QTest::newRow("before start") << "ATTENDANCE_CLAIM_BEFORE_START"
                                  << "The leaving time must be after you clocked in.";
    QTest::newRow("future") << "ATTENDANCE_CLAIM_IN_FUTURE"
                            << "The leaving time cannot be in the future.";
    QTest::newRow("too long") << "ATTENDANCE_CLAIM_TOO_LONG"
                              << "That shift is over 24 hours — did you pick the wrong day?";
    QTest::newRow("no record") << "ATTENDANCE_CLAIM_NO_RECORD"
                               << "That shift is not in your attendance history.";
    QTest::newRow("not auto closed") << "ATTENDANCE_CLAIM_NOT_AUTO_CLOSED"
                                     << "You clocked out of this shift yourself; there is nothing to re-enter.";
    QTest::newRow("decided") << "ATTENDANCE_CLAIM_DECIDED"
                             << "Your manager already handled this claim. Talk to them if it is still wrong.";
    QTest::newRow("closed") << "ATTENDANCE_CLAIM_CLOSED"
                            << "This shift can no longer be re-entered.";
    QTest::newRow("not pending") << "ATTENDANCE_CLAIM_NOT_PENDING"
                                 << "This claim is no longer pending — someone may have just handled it.";
  }
  void claimErrorMessage() {
    QFETCH(QString, code);
    QFETCH(QString, en);
    QCOMPARE(corvel::claimErrorMessage(replyWithCode(code), english()), en);
  }

  // A code without a claim text of its own, and a failure that carries no reply, must both read
  // exactly as the general errorMessage does. The comparison is with that function's result, so
  // rewording the general texts does not break this test.
  void claimErrorMessageFallsBack() {
    const std::exception_ptr other = replyWithCode(QStringLiteral("SOMETHING_ELSE"));
    QCOMPARE(corvel::claimErrorMessage(other, english()), errorMessage(other, english()));
    const auto dropped = std::make_exception_ptr(HttpError(HttpErrorType::connectionError, HttpRequest{}, "gone"));
    QCOMPARE(corvel::claimErrorMessage(dropped, vietnamese()), errorMessage(dropped, vietnamese()));
    // Looks for the quoted button name inside the Vietnamese text, leaving the rest of the
    // sentence free to change.
    QVERIFY(corvel::claimErrorMessage(replyWithCode(QStringLiteral("ATTENDANCE_CLAIM_NOT_AUTO_CLOSED")), vietnamese())
                .contains(QStringLiteral("\"Hết ca\"")));
  }

  // Sorts the records of a day by the state of their claim: a system-closed shift without a claim
  // is offered for correction, while PENDING and REJECTED ones land in their own places.
  void correctionChoice() {
    AttendanceRecord offer = record(QStringLiteral("r1"), QStringLiteral("2024-05-01"));
    offer.autoClosed = true;
    offer.autoClosedReason = QStringLiteral("CAP");
    AttendanceRecord pending = record(QStringLiteral("r2"), QStringLiteral("2024-05-01"));
    pending.autoClosed = true;
    pending.claimState = QStringLiteral("PENDING");
    // Copied from pending, so it is system-closed as well, and the claim state is what sets it
    // apart.
    AttendanceRecord refused = pending;
    refused.id = QStringLiteral("r3");
    refused.claimState = QStringLiteral("REJECTED");

    // The pending record is passed first, so the offer cannot be found by simply taking the first
    // record of the list.
    const CorrectionRecords both = correctionRecordsOf({pending, offer});
    QCOMPARE(both.offer->id, QStringLiteral("r1"));
    QCOMPARE(both.pending->id, QStringLiteral("r2"));
    QVERIFY(claimableShiftOf(*both.offer));

    // A refused claim does not bring the offer back: the record is reported as rejected and offer
    // stays empty.
    const CorrectionRecords onlyRefused = correctionRecordsOf({refused});
    QVERIFY(!onlyRefused.offer);
    QCOMPARE(onlyRefused.rejected->id, QStringLiteral("r3"));

    // A record the person closed themselves gives nothing to correct, whatever its times are.
    QVERIFY(correctionRecordsOf({record(QStringLiteral("r4"), QStringLiteral("2024-05-01"))}).isEmpty());
    // Without a clock-out there is no guessed time to build a shift from, so the result is empty
    // even though autoClosed is set.
    AttendanceRecord open = offer;
    open.clockOutAt.reset();
    QCOMPARE(claimableShiftOf(open), std::nullopt);
  }
};

// One month of the attendance history.
class AttendanceMonthTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The list runs from the 1st up to today or to the latest record of that month, whichever is
  // later, and a past month is listed to its end. The first column is the newest day, as the list
  // is in descending order.
  void daysOfMonth_data() {
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<AttendanceRecord>>("records");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("first");
    QTest::newRow("the 1st with a record today")
        << QDate(2024, 5, 1) << QDate(2024, 5, 1) << QList<AttendanceRecord>{record("a", "2024-05-01")} << 1
        << QDate(2024, 5, 1);
    // Today is in May, so April is listed in full: 30 days, starting at April 30 though the single
    // record is on April 3.
    QTest::newRow("a past month of 30 days")
        << QDate(2024, 4, 1) << QDate(2024, 5, 15) << QList<AttendanceRecord>{record("a", "2024-04-03")} << 30
        << QDate(2024, 4, 30);
    // The record on the 20th lies past today, the 15th, and stretches the list to 20 days so that
    // it still gets a row.
    QTest::newRow("a record after today")
        << QDate(2024, 5, 1) << QDate(2024, 5, 15) << QList<AttendanceRecord>{record("a", "2024-05-20")} << 20
        << QDate(2024, 5, 20);
    // Only records of the month shown may stretch the list; otherwise June 20 would add days after
    // May 15.
    QTest::newRow("a record of another month extends nothing")
        << QDate(2024, 5, 1) << QDate(2024, 5, 15) << QList<AttendanceRecord>{record("a", "2024-06-20")} << 15
        << QDate(2024, 5, 15);
  }
  void daysOfMonth() {
    QFETCH(QDate, month);
    QFETCH(QDate, today);
    QFETCH(QList<AttendanceRecord>, records);
    QFETCH(int, count);
    QFETCH(QDate, first);
    const QList<AttendanceDay> days = attendanceDaysOfMonth(month, today, records);
    QCOMPARE(days.size(), count);
    QCOMPARE(days.first().date, first);
    QCOMPARE(days.last().date, QDate(month.year(), month.month(), 1));
  }

  // Each record meets several conditions at once where the order matters: rejected wins over
  // flagged, and flagged wins over still open. A day then takes the strongest outcome among its
  // records.
  void outcomePriority() {
    AttendanceRecord rejected = record("a", "2024-05-01");
    rejected.rejected = true;
    rejected.flagged = true;
    AttendanceRecord flaggedOpen = record("b", "2024-05-01", QStringLiteral("08:00"), std::nullopt);
    flaggedOpen.flagged = true;
    AttendanceRecord accepted = record("c", "2024-05-01");
    accepted.reviewDecision = QStringLiteral("ACCEPTED");
    const AttendanceRecord open = record("d", "2024-05-01", QStringLiteral("08:00"), std::nullopt);
    const AttendanceRecord normal = record("e", "2024-05-01");
    QCOMPARE(recordOutcome(rejected), ShiftOutcome::rejected);
    QCOMPARE(recordOutcome(flaggedOpen), ShiftOutcome::pending);
    QCOMPARE(recordOutcome(open), ShiftOutcome::open);
    QCOMPARE(recordOutcome(accepted), ShiftOutcome::accepted);
    QCOMPARE(recordOutcome(normal), ShiftOutcome::normal);
    const QDate day(2024, 5, 1);
    // The stronger record comes last in these lists, so taking the first record's outcome would
    // fail.
    QCOMPARE(dayOutcome({day, {normal, accepted}}), std::optional(ShiftOutcome::accepted));
    QCOMPARE(dayOutcome({day, {normal, open, flaggedOpen}}), std::optional(ShiftOutcome::pending));
    QCOMPARE(dayOutcome({day, {normal, rejected}}), std::optional(ShiftOutcome::rejected));
    // A day without records has no outcome at all, which is different from normal.
    QCOMPARE(dayOutcome({day, {}}), std::nullopt);
  }

  void totals() {
    AttendanceRecord rejected = record("a", "2024-05-02");
    rejected.rejected = true;
    rejected.otMinutes = 30;
    AttendanceRecord normal = record("b", "2024-05-02");
    normal.otMinutes = 15;
    AttendanceRecord flaggedOpen = record("c", "2024-05-01", QStringLiteral("08:00"), std::nullopt);
    flaggedOpen.flagged = true;
    // The empty day leaves this record without a valid date, so it belongs to no row of the month.
    // It can reach the totals only through the full list passed beside the days.
    AttendanceRecord elsewhere = record("d", "");
    elsewhere.rejected = true;
    const QList<AttendanceRecord> all{rejected, normal, flaggedOpen, elsewhere};
    const QList<AttendanceDay> days = attendanceDaysOfMonth(QDate(2024, 5, 1), QDate(2024, 5, 2), all);
    const AttendanceMonthTotals totals = computeAttendanceMonthTotals(days, all);
    // May 1 counts as worked although its one shift is still open. The minutes are those of a
    // single record, 540, though four records carry that number, and the overtime is 15, not 45,
    // because the rejected shift's 30 is left out. The 2 not counted match the two rejected
    // records.
    QCOMPARE(totals.daysWorked, 2);
    QCOMPARE(totals.minutesWorked, qint64(540));
    QCOMPARE(totals.overtimeMinutes, qint64(15));
    QCOMPARE(totals.notCounted, 2);
    // No record here has lateMinutes, so the number of late days is unknown and not zero.
    QCOMPARE(totals.lateDays, std::nullopt);
    QCOMPARE(dayOvertimeMinutes(days.first()), qint64(15));
  }

  // A known lateness of 0 minutes gives a count of 0, unlike the empty result when no lateness is
  // recorded.
  void lateDays() {
    AttendanceRecord onTime = record("a", "2024-05-01");
    onTime.lateMinutes = 0;
    QCOMPARE(
        computeAttendanceMonthTotals(attendanceDaysOfMonth(QDate(2024, 5, 1), QDate(2024, 5, 2), {onTime}), {onTime})
            .lateDays,
        std::optional(0));
    AttendanceRecord late = record("b", "2024-05-02");
    late.late = true;
    late.lateMinutes = 12;
    AttendanceRecord later = record("c", "2024-05-02");
    later.late = true;
    later.lateMinutes = 20;
    const QList<AttendanceRecord> all{onTime, late, later};
    const QList<AttendanceDay> days = attendanceDaysOfMonth(QDate(2024, 5, 1), QDate(2024, 5, 2), all);
    // Two late shifts on May 2 make one late day. That day's lateness is 20, the larger of 12 and
    // 20, not their sum of 32.
    QCOMPARE(computeAttendanceMonthTotals(days, all).lateDays, std::optional(1));
    QCOMPARE(dayLateMinutes(days.first()), std::optional<qint64>(20));
  }

  void timeline_data() {
    QTest::addColumn<QList<AttendanceRecord>>("records");
    QTest::addColumn<QString>("expected");
    AttendanceRecord autoClosed = record("b", "2024-05-01", QStringLiteral("13:00"), QStringLiteral("22:00"));
    autoClosed.autoClosed = true;
    QTest::newRow("none") << QList<AttendanceRecord>{} << "—";
    // The range joins the earliest clock-in with the latest clock-out, which here come from
    // different records: 07:58 from the second and 12:00 from the first.
    QTest::newRow("two closed")
        << QList<AttendanceRecord>{record("a", "2024-05-01", QStringLiteral("09:00"), QStringLiteral("12:00")),
                                   record("b", "2024-05-01", QStringLiteral("07:58"), QStringLiteral("08:30"))}
        << "07:58–12:00";
    // The ≈ marks an end that was guessed by the system. It is shown because the 22:00 that ends
    // the range belongs to the auto-closed record.
    QTest::newRow("latest set by the system")
        << QList<AttendanceRecord>{record("a", "2024-05-01"), autoClosed} << "08:00–≈22:00";
    // One open shift replaces the end of the range, even though the other record has a clock-out
    // at 17:00.
    QTest::newRow("one still open") << QList<AttendanceRecord>{record("a", "2024-05-01"),
                                                               record("b", "2024-05-01", QStringLiteral("18:00"),
                                                                      std::nullopt)}
                                    << "08:00 — working now";
  }
  void timeline() {
    QFETCH(QList<AttendanceRecord>, records);
    QFETCH(QString, expected);
    QCOMPARE(attendanceTimelineText({QDate(2024, 5, 1), records}, english()), expected);
  }

  // The key is the first and last date of the month, whatever day is passed in: February 10 gives
  // the 1st to the 29th in the leap year 2024, and the 28th ends it in 2023.
  void monthKeys() {
    QCOMPARE(attendanceMonthKey(QDate(2024, 2, 10)), QStringLiteral("2024-02-01|2024-02-29"));
    QCOMPARE(attendanceMonthKey(QDate(2023, 2, 1)), QStringLiteral("2023-02-01|2023-02-28"));
    QCOMPARE(attendanceMonthKey(QDate(2024, 12, 1)), QStringLiteral("2024-12-01|2024-12-31"));
  }

  // January is the case where stepping back one month also has to step back one year. Twelve
  // choices, newest first, run from January 2025 to February 2024, and a label names its year when
  // that differs from today's.
  void pickerInJanuary() {
    const QDate today(2025, 1, 15);
    const QList<QDate> months = attendanceMonthChoices(today);
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first(), QDate(2025, 1, 1));
    QCOMPARE(months.at(1), QDate(2024, 12, 1));
    QCOMPARE(months.last(), QDate(2024, 2, 1));
    QCOMPARE(attendanceMonthLabel(months.first(), today, english()), QStringLiteral("Month 1"));
    QCOMPARE(attendanceMonthLabel(months.at(1), today, vietnamese()), QStringLiteral("Tháng 12/2024"));
  }
};

CORVEL_TEST(ClockOutClaimTest);
CORVEL_TEST(AttendanceMonthTest);

#include "tst_attendance_history.moc"
