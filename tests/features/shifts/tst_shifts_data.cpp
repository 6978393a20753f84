#include "app/features/shifts/current_shift.h"
#include "app/features/shifts/next_shift.h"
#include "app/features/shifts/next_shifts_provider.h"
#include "app/features/shifts/shift_assignment.h"
#include "app/features/shifts/shift_repository.h"
#include "app/features/shifts/shifts_providers.h"
#include "app/features/shifts/today_shift_slot.h"
#include "app/features/shifts/upcoming_assignments_provider.h"
#include "app/features/shifts/week_assignments_provider.h"
#include "platform/async/clock.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

// Needed for addColumn and QFETCH to carry these types in a QVariant. Assignments below is another
// name for the list type, so it needs no declaration of its own.
Q_DECLARE_METATYPE(QList<corvel::ShiftAssignment>)
Q_DECLARE_METATYPE(std::optional<corvel::ShiftAssignment>)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

namespace {

using Assignments = QList<ShiftAssignment>;

// The shift's name is made from its id, as in "Ca night", so a test that sees just the name can
// tell which shift was picked. Times are texts and may be malformed.
ShiftAssignment shift(const QString& id, const QString& date, const QString& start, const QString& end,
                      const QString& status = QStringLiteral("ASSIGNED")) {
  ShiftAssignment assignment;
  assignment.id = id;
  assignment.shiftName = QStringLiteral("Ca ") + id;
  assignment.workDate = date;
  assignment.startTime = start;
  assignment.endTime = end;
  assignment.status = status;
  return assignment;
}

QDateTime at(const QString& text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm")); }

}  // namespace

// Shift assignments as the service sends them, and placing them on the clock.
class ShiftTimesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A number for the id becomes the text 42, and a null or missing text field reads as empty. A
  // list in place of the object is an error.
  void readsEveryFieldAsText() {
    const ShiftAssignment read = ShiftAssignment::fromJson({{"id", 42},
                                                            {"shift_name", "Ca sáng"},
                                                            {"work_date", "2024-05-01"},
                                                            {"start_time", "08:00"},
                                                            {"end_time", nullptr},
                                                            {"status", "CANCELLED"},
                                                            {"rejected_at", "2024-04-30T10:00:00Z"}});
    QCOMPARE(read.id, QStringLiteral("42"));
    QCOMPARE(read.shiftName, QStringLiteral("Ca sáng"));
    QCOMPARE(read.endTime, QString());
    QVERIFY(read.isCancelled());
    // QDateTime compares instants, so the UTC value matches whatever zone the parsed one is kept
    // in.
    QCOMPARE(read.rejectedAt, std::optional<QDateTime>(QDateTime(QDate(2024, 4, 30), QTime(10, 0), Qt::UTC)));
    QCOMPARE(read.rejectReason, QString());
    // A decline time that does not parse counts as none instead of failing the assignment.
    QCOMPARE(ShiftAssignment::fromJson({{"rejected_at", "later"}}).rejectedAt, std::nullopt);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, ShiftAssignment::fromJson(json::array()));
  }

  void combineDateAndTime_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");  // empty: none
    QTest::newRow("with seconds") << "2024-05-01"
                                  << "08:30:00"
                                  << "2024-05-01 08:30";
    QTest::newRow("hours and minutes") << "2024-05-01"
                                       << "22:05"
                                       << "2024-05-01 22:05";
    // A time needs a colon between hours and minutes; a lone 8 is not taken for eight o'clock.
    QTest::newRow("no colon") << "2024-05-01"
                              << "8"
                              << "";
    QTest::newRow("not a number") << "2024-05-01"
                                  << "ab:30"
                                  << "";
    QTest::newRow("empty time") << "2024-05-01"
                                << ""
                                << "";
    QTest::newRow("unparsable date") << "01/05/2024"
                                     << "08:30"
                                     << "";
    // Hours and minutes out of range are not refused but carried over: 24:10 on 31 May is 00:10 on
    // 1 June, and in the next row 08:75 is 09:15.
    QTest::newRow("hour 24 rolls over") << "2024-05-31"
                                        << "24:10"
                                        << "2024-06-01 00:10";
    QTest::newRow("minute 75 rolls over") << "2024-05-01"
                                          << "08:75"
                                          << "2024-05-01 09:15";
  }
  void combineDateAndTime() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    // Qualified with corvel::, because inside the class the plain name means the test method of
    // the same name.
    const std::optional<QDateTime> combined = corvel::combineDateAndTime(date, time);
    if (expected.isEmpty()) {
      QCOMPARE(combined, std::nullopt);
    } else {
      QVERIFY(combined);
      QCOMPARE(*combined, at(expected));
      QCOMPARE(combined->timeSpec(), Qt::LocalTime);
    }
  }

  // A shift can be picked from one hour before its start until two hours after its end, the first
  // moment of that window included and the last not. Within it a running shift goes first, then
  // the later start; on a tie the one listed first stays.
  void pickCurrentShift_data() {
    QTest::addColumn<Assignments>("assignments");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("picked");  // the id, empty for none
    QTest::addColumn<QString>("end");     // the window's end when picked
    const QString d = QStringLiteral("2024-05-01");
    QTest::newRow("night shift started yesterday, running at 01:00")
        << Assignments{shift("night", d, "22:00", "06:00")} << "2024-05-02 01:00"
        << "night"
        << "2024-05-02 06:00";
    // 22:00 to 02:00 ends on 2 May, so the window closes at 04:00: 03:59 is inside, and the 04:00
    // of the next row is not.
    QTest::newRow("overnight, two hours after the end: inside")
        << Assignments{shift("late", d, "22:00", "02:00")} << "2024-05-02 03:59"
        << "late"
        << "2024-05-02 02:00";
    QTest::newRow("overnight, the window's end is excluded")
        << Assignments{shift("late", d, "22:00", "02:00")} << "2024-05-02 04:00"
        << ""
        << "";
    QTest::newRow("an hour before the start: inside")
        << Assignments{shift("morning", d, "08:00", "12:00")} << "2024-05-01 07:00"
        << "morning"
        << "2024-05-01 12:00";
    QTest::newRow("just before the window") << Assignments{shift("morning", d, "08:00", "12:00")} << "2024-05-01 06:59"
                                            << ""
                                            << "";
    // At 14:30 the first shift is over but still within the two hours after its end; the second is
    // running and so is preferred.
    QTest::newRow("running beats one that is not")
        << Assignments{shift("first", d, "08:00", "14:00"), shift("second", d, "14:00", "22:00")} << "2024-05-01 14:30"
        << "second"
        << "2024-05-01 22:00";
    // At 14:30 the early shift ended half an hour ago and the later one starts in half an hour.
    // Both windows are open, and the start at 15:00 beats the one at 13:00.
    QTest::newRow("neither running: the later start")
        << Assignments{shift("early", d, "13:00", "14:00"), shift("later", d, "15:00", "20:00")} << "2024-05-01 14:30"
        << "later"
        << "2024-05-01 20:00";
    QTest::newRow("the same start: the first stays")
        << Assignments{shift("one", d, "08:00", "12:00"), shift("two", d, "08:00", "16:00")} << "2024-05-01 09:00"
        << "one"
        << "2024-05-01 12:00";
    QTest::newRow("cancelled is never picked")
        << Assignments{shift("off", d, "08:00", "12:00", "CANCELLED")} << "2024-05-01 09:00"
        << ""
        << "";
    // 09:00 is exactly one hour before the 10:00 start, so the second shift is inside its window
    // once the cancelled one is passed over.
    QTest::newRow("cancelled skipped, the other picked")
        << Assignments{shift("off", d, "08:00", "12:00", "CANCELLED"), shift("on", d, "10:00", "18:00")}
        << "2024-05-01 09:00"
        << "on"
        << "2024-05-01 18:00";
    QTest::newRow("unparsable times are skipped")
        << Assignments{shift("blank", d, "", "12:00"), shift("bad", d, "8", "12:00"),
                       shift("baddate", "May 1", "08:00", "12:00")}
        << "2024-05-01 09:00"
        << ""
        << "";
    QTest::newRow("none") << Assignments{} << "2024-05-01 09:00"
                          << ""
                          << "";
  }
  void pickCurrentShift() {
    QFETCH(Assignments, assignments);
    QFETCH(QString, now);
    QFETCH(QString, picked);
    QFETCH(QString, end);
    const std::optional<CurrentShiftWindow> window = corvel::pickCurrentShift(assignments, at(now));
    if (picked.isEmpty()) {
      QCOMPARE(window, std::nullopt);
      return;
    }
    QVERIFY(window);
    QCOMPARE(window->assignment.id, picked);
    // The end is that of the shift itself, without the two hours the window adds: 02:00 for the
    // late shift, not 04:00.
    QCOMPARE(window->end, at(end));
  }

  // The start already counts as running and the end as finished, so a shift from 08:00 to 12:00
  // runs at 08:00 and no longer at 12:00. Phases travel as int, which leaves -1 free to mean no
  // slot.
  void todayShiftSlotOf_data() {
    QTest::addColumn<std::optional<ShiftAssignment>>("assignment");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("phase");  // -1: none
    const QString d = QStringLiteral("2024-05-01");
    QTest::newRow("before the start") << std::optional(shift("a", d, "08:00", "12:00")) << "2024-05-01 07:59"
                                      << int(ShiftPhase::upcoming);
    QTest::newRow("at the start") << std::optional(shift("a", d, "08:00", "12:00")) << "2024-05-01 08:00"
                                  << int(ShiftPhase::running);
    QTest::newRow("at the end") << std::optional(shift("a", d, "08:00", "12:00")) << "2024-05-01 12:00"
                                << int(ShiftPhase::finished);
    // An end earlier than the start falls on the next day, so at 01:00 on 2 May the shift of 1 May
    // still runs.
    QTest::newRow("overnight after midnight")
        << std::optional(shift("n", d, "22:00", "06:00")) << "2024-05-02 01:00" << int(ShiftPhase::running);
    QTest::newRow("cancelled") << std::optional(shift("a", d, "08:00", "12:00", "CANCELLED")) << "2024-05-01 09:00"
                               << -1;
    QTest::newRow("unparsable") << std::optional(shift("a", d, "08:00", "noon")) << "2024-05-01 09:00" << -1;
    QTest::newRow("no assignment") << std::optional<ShiftAssignment>() << "2024-05-01 09:00" << -1;
  }
  void todayShiftSlotOf() {
    QFETCH(std::optional<ShiftAssignment>, assignment);
    QFETCH(QString, now);
    QFETCH(int, phase);
    const std::optional<TodayShiftSlot> slot = corvel::todayShiftSlotOf(assignment, at(now));
    QCOMPARE(slot.has_value(), phase >= 0);
    if (!slot) return;
    QCOMPARE(int(slot->phase), phase);
    QCOMPARE(slot->shiftName, assignment->shiftName);
  }

  // A running shift wins wherever it stands in the list, here last of three. Failing that comes
  // the upcoming shift that starts first, and failing that the latest finished one.
  void pickTodayShiftSlot_data() {
    QTest::addColumn<Assignments>("assignments");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("picked");  // the shift name, empty for none
    const QString d = QStringLiteral("2024-05-01");
    QTest::newRow("running at once") << Assignments{shift("done", d, "06:00", "08:00"),
                                                    shift("next", d, "18:00", "20:00"),
                                                    shift("now", d, "09:00", "12:00")}
                                     << "2024-05-01 10:00"
                                     << "Ca now";
    QTest::newRow("earliest upcoming over finished")
        << Assignments{shift("done", d, "06:00", "08:00"), shift("late", d, "18:00", "20:00"),
                       shift("soon", d, "12:00", "14:00")}
        << "2024-05-01 10:00"
        << "Ca soon";
    QTest::newRow("else the latest finished")
        << Assignments{shift("early", d, "06:00", "08:00"), shift("later", d, "08:00", "09:00")} << "2024-05-01 10:00"
        << "Ca later";
    // At 10:00 this shift has been over for four hours, but it ended today, and that makes it one
    // of today's.
    QTest::newRow("yesterday's night shift ending today counts")
        << Assignments{shift("night", "2024-04-30", "22:00", "06:00")} << "2024-05-01 10:00"
        << "Ca night";
    // One shift begins tomorrow and the other both began and ended yesterday, so neither touches 1
    // May.
    QTest::newRow("another day's shift does not")
        << Assignments{shift("tomorrow", "2024-05-02", "08:00", "12:00"), shift("old", "2024-04-30", "08:00", "12:00")}
        << "2024-05-01 10:00"
        << "";
    QTest::newRow("cancelled and unparsable skipped")
        << Assignments{shift("off", d, "09:00", "12:00", "CANCELLED"), shift("bad", d, "x", "12:00")}
        << "2024-05-01 10:00"
        << "";
  }
  void pickTodayShiftSlot() {
    QFETCH(Assignments, assignments);
    QFETCH(QString, now);
    QFETCH(QString, picked);
    const std::optional<TodayShiftSlot> slot = corvel::pickTodayShiftSlot(assignments, at(now));
    // No slot is compared as an empty name, which cannot be mistaken for a shift: each name in the
    // table begins with "Ca".
    QCOMPARE(slot ? slot->shiftName : QString(), picked);
  }
};

// The assignments on the stand-in.
class ShiftRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  // Without an end the key "to" is left out of the query, not sent empty.
  void fetchAssignmentsSendsTheRange_data() {
    QTest::addColumn<std::optional<QString>>("to");
    QTest::addColumn<QString>("query");
    QTest::newRow("from and to") << std::optional<QString>(QStringLiteral("2024-05-07"))
                                 << "from=2024-05-01&to=2024-05-07";
    QTest::newRow("only from") << std::optional<QString>() << "from=2024-05-01";
  }
  void fetchAssignmentsSendsTheRange() {
    QFETCH(std::optional<QString>, to);
    QFETCH(QString, query);
    // Only an id and a date are given; the missing fields do not stop the assignment from being
    // read.
    fx->service().queueReplies("GET", QStringLiteral("/me/assignments"),
                               {Reply::json(json::array({{{"id", "a1"}, {"work_date", "2024-05-01"}}}))});
    const Assignments assignments =
        runTask(fx->container->read(shiftRepositoryProvider)->fetchAssignments(QStringLiteral("2024-05-01"), to));
    QCOMPARE(assignments.size(), 1);
    QCOMPARE(assignments[0].id, QStringLiteral("a1"));
    QCOMPARE(fx->service().requests().last().query.toString(), query);
  }

  // null is a list with nothing in it, but an object, or a text among the elements, fails the
  // whole reply. The -1 tells verifyListCount to expect that failure.
  void replyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("null") << json() << 0;
    QTest::newRow("an object") << json::object() << -1;
    QTest::newRow("an element not an object") << json::array({"a1"}) << -1;
  }
  void replyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/me/assignments"), {Reply::json(reply)});
    const std::shared_ptr<ShiftRepository> repository = fx->container->read(shiftRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchAssignments(QStringLiteral("2024-05-01"), std::nullopt)); },
                    count);
  }

  // The week runs six days on from its Monday, over the end of the year: 30 December to 5 January.
  // At 00:30 on 1 June, 24 hours back is 00:30 on 31 May, so the upcoming ones are asked for from
  // that day.
  void queryDates_data() {
    QTest::addColumn<bool>("week");  // else the upcoming ones at `at`
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("query");
    QTest::newRow("a week over the new year")
        << true << QDateTime(QDate(2024, 12, 30), QTime(0, 0)) << "from=2024-12-30&to=2025-01-05";
    QTest::newRow("upcoming just after midnight")
        << false << QDateTime(QDate(2024, 6, 1), QTime(0, 30)) << "from=2024-05-31";
  }
  void queryDates() {
    QFETCH(bool, week);
    QFETCH(QDateTime, at);
    QFETCH(QString, query);
    const platform::ManualClock clock(at);
    // Puts the clock in place for the providers until the end of the test. Declared after the
    // clock, it is destroyed first, so the app is not left with a clock that is gone.
    const platform::ScopedAppClock scoped(clock);
    if (week) {
      (void)runTask(fx->container->future(weekAssignmentsProvider(at)));
    } else {
      (void)runTask(fx->container->future(upcomingAssignmentsProvider));
    }
    QCOMPARE(fx->service().requests().last().query.toString(), query);
  }

  // The decline goes to the assignment's own path segment and comes back as the assignment.
  void rejectAssignment() {
    const std::shared_ptr<ShiftRepository> repository = fx->container->read(shiftRepositoryProvider);
    const ShiftAssignment declined =
        runTask(repository->rejectAssignment(QStringLiteral("assignment-tomorrow"), QStringLiteral("sick")));
    QCOMPARE(declined.rejectReason, QStringLiteral("sick"));
    QVERIFY(declined.rejectedAt);
    QCOMPARE(fx->service().requests().last().json(), json({{"reason", "sick"}}));
    // The slash in the id must travel as %2F; left bare it would split the id into two path
    // segments. The reply is a list, so reading it as an assignment fails with no field to name.
    fx->service().queueReplies("POST", QStringLiteral("/me/assignments/a%2F1/reject"), {Reply::json(json::array())});
    verifyFormatError([&] { return runTask(repository->rejectAssignment(QStringLiteral("a/1"), QString())); },
                      QStringLiteral("ShiftAssignment"), QString());
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/me/assignments/a%2F1/reject"));
  }

  // From the day of now minus 24 hours, without an end; the stand-in's seed has today's shift.
  void upcomingStartsYesterday() {
    // Taken once and standing still, so that the day worked out below is the one the provider
    // used, even if midnight passes during the test.
    const platform::ManualClock clock(QDateTime::currentDateTime());
    const platform::ScopedAppClock scoped(clock);
    const Assignments assignments = runTask(fx->container->future(upcomingAssignmentsProvider));
    const QString yesterday = clock.now().addSecs(-24 * 60 * 60).date().toString(Qt::ISODate);
    QCOMPARE(fx->service().requests().last().query.toString(), QStringLiteral("from=") + yesterday);
    QVERIFY(corvel::pickTodayShiftSlot(assignments, clock.now()).has_value());
  }

  // Two kinds of fault are told apart. A missing or empty store_id, or a time that is missing or
  // does not parse, drops that item and keeps the rest; a field of the wrong JSON type fails the
  // whole reply.
  void nextShiftsReplies_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: the whole reply fails
    const json valid{
        {"store_id", "store-2"}, {"starts_at", "2024-05-01T08:00:00Z"}, {"ends_at", "2024-05-01T14:00:00Z"}};
    // This helper and the next work on a copy, so valid stays whole for the rows after.
    const auto with = [&valid](const char* key, const json& value) {
      json item = valid;
      item[key] = value;
      return item;
    };
    const auto without = [&valid](const char* key) {
      json item = valid;
      item.erase(key);
      return item;
    };
    QTest::newRow("one valid item") << json{{"shifts", {valid}}} << 1;
    QTest::newRow("an item without store_id is dropped") << json{{"shifts", {without("store_id"), valid}}} << 1;
    QTest::newRow("an empty store_id is dropped") << json{{"shifts", {with("store_id", "")}}} << 0;
    QTest::newRow("without starts_at is dropped") << json{{"shifts", {without("starts_at")}}} << 0;
    QTest::newRow("without ends_at is dropped") << json{{"shifts", {without("ends_at")}}} << 0;
    QTest::newRow("an end that does not parse is dropped") << json{{"shifts", {with("ends_at", "soon")}}} << 0;
    QTest::newRow("elements not objects are skipped") << json{{"shifts", {1, "x", nullptr, valid}}} << 1;
    // The list has to lie under the key shifts; a bare one counts as no shifts, not as an error.
    QTest::newRow("a bare list") << json::array({valid}) << 0;
    QTest::newRow("null") << json() << 0;
    QTest::newRow("shifts null") << json{{"shifts", nullptr}} << 0;
    QTest::newRow("no shifts key") << json::object() << 0;
    // There are no braces round valid, so shifts is the object itself and not a list of one as in
    // the first row.
    QTest::newRow("shifts not a list") << json{{"shifts", valid}} << -1;
    QTest::newRow("store_name a number") << json{{"shifts", {with("store_name", 7)}}} << -1;
    QTest::newRow("shift_name a number") << json{{"shifts", {with("shift_name", 7)}}} << -1;
    QTest::newRow("store_id a number") << json{{"shifts", {with("store_id", 2)}}} << -1;
    QTest::newRow("starts_at a number") << json{{"shifts", {with("starts_at", 1714550400)}}} << -1;
    QTest::newRow("in_progress a text") << json{{"shifts", {with("in_progress", "true")}}} << -1;
    QTest::newRow("is_current_workplace a number") << json{{"shifts", {with("is_current_workplace", 1)}}} << -1;
    QTest::newRow("assignment_id a number") << json{{"shifts", {with("assignment_id", 5)}}} << -1;
    QTest::newRow("assignment_id a text") << json{{"shifts", {with("assignment_id", "a5")}}} << 1;
    // The second item would be dropped for its empty store_id, yet its number for in_progress
    // still fails the reply, and the valid item is lost with it.
    QTest::newRow("a bad type fails a dropped item too")
        << json{{"shifts", {valid, json{{"store_id", ""}, {"in_progress", 1}}}}} << -1;
  }
  void nextShiftsReplies() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/me/next-shifts"), {Reply::json(reply)});
    const std::shared_ptr<ShiftRepository> repository = fx->container->read(shiftRepositoryProvider);
    verifyListCount([&] { return runTask(repository->fetchNextShifts()); }, count);
  }

  void nextShiftFields() {
    const std::optional<NextShift> full = NextShift::fromJson({{"store_id", "store-2"},
                                                               {"store_name", "Quán Hai"},
                                                               {"shift_name", "Ca sáng"},
                                                               {"starts_at", "2024-05-01T08:00:00Z"},
                                                               {"ends_at", "2024-05-01T14:00:00+07:00"},
                                                               {"in_progress", true},
                                                               {"is_current_workplace", true}});
    QVERIFY(full);
    QCOMPARE(full->storeName, QStringLiteral("Quán Hai"));
    QCOMPARE(full->shiftName, QStringLiteral("Ca sáng"));
    QCOMPARE(full->startsAt, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    QCOMPARE(full->startsAt.timeSpec(), Qt::LocalTime);
    // 14:00 at +07:00 is 07:00 UTC, an hour before the start. The shift is read all the same, so
    // fromJson does not refuse an end that precedes the start.
    QCOMPARE(full->endsAt, QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC));
    QVERIFY(full->inProgress && full->isCurrentWorkplace);
    const std::optional<NextShift> least = NextShift::fromJson(
        {{"store_id", "s"}, {"starts_at", "2024-05-01T08:00:00Z"}, {"ends_at", "2024-05-01T14:00:00Z"}});
    QVERIFY(least);
    QVERIFY(least->storeName.isEmpty() && least->shiftName.isEmpty());
    // Missing flags read as false and missing names as empty, so the store and the two times are
    // enough for a shift.
    QVERIFY(!least->inProgress && !least->isCurrentWorkplace);
  }

  // The stand-in lists the seeded shifts that have not ended, first by start, at this workplace.
  void nextShiftsFromTheStandIn() {
    const QList<NextShift> shifts = runTask(fx->container->future(nextShiftsProvider));
    QVERIFY(!shifts.isEmpty());
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/me/next-shifts")).size(), 1);
    for (const NextShift& shift : shifts) {
      QVERIFY(shift.isCurrentWorkplace);
      QVERIFY(shift.endsAt > QDateTime::currentDateTime());
    }
  }

  void nextShiftsAreEmptyWithoutAStaffMember() {
    // Set before the provider is first read: it then gives an empty list without asking the
    // service, as the check on the requests shows.
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(nextShiftsProvider)), QList<NextShift>{});
    QVERIFY(fx->service().requestsTo("GET", QStringLiteral("/me/next-shifts")).isEmpty());
  }

  void upcomingIsEmptyWithoutAStaffMember() {
    // The upcoming assignments keep to the same rule: no staff member, no request.
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(upcomingAssignmentsProvider)), Assignments{});
    QVERIFY(fx->service().requestsTo("GET", QStringLiteral("/me/assignments")).isEmpty());
  }
};

CORVEL_TEST(ShiftTimesTest);
CORVEL_TEST(ShiftRepositoryTest);

#include "tst_shifts_data.moc"
