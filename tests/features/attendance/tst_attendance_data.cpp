#include "app/core/errors/server_error.h"
#include "app/core/json/json_reader.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/attendance/attendance_status.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QTimeZone>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

// Lets the type be used as a test data column and fetched again by QFETCH. The macro has to stand
// outside any namespace and ahead of the first addColumn that uses it.
Q_DECLARE_METATYPE(corvel::LocationResult)

// The attendance status and records as the service sends them.
class AttendanceModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsTheStatus() {
    // An object without keys is valid and gives the same value as the one used when nobody is
    // signed in.
    const AttendanceStatus empty = AttendanceStatus::fromJson(json::object());
    QCOMPARE(empty, notSignedInAttendance);
    // An explicit null for the open record means that there is none, and it does not affect
    // on_shift.
    const AttendanceStatus noRecord = AttendanceStatus::fromJson({{"on_shift", true}, {"open", nullptr}});
    QVERIFY(noRecord.onShift);
    QCOMPARE(noRecord.openRecord, std::nullopt);
    const AttendanceStatus open = AttendanceStatus::fromJson(
        {{"on_shift", true},
         {"open",
          {{"id", "r1"}, {"clock_in_at", "2024-05-01T01:00:00Z"}, {"minutes_worked", 90.7}, {"distance_m", 12.5}}}});
    QVERIFY(open.openRecord);
    QCOMPARE(open.openRecord->id, QStringLiteral("r1"));
    // Fractions are cut off, not rounded: 90.7 minutes become 90.
    QCOMPARE(open.openRecord->minutesWorked, 90);
    QCOMPARE(open.openRecord->clockInAt, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(1, 0), Qt::UTC)));
    // Comparing two QDateTime values compares the moment, so the check against UTC above would
    // pass for either zone. This one makes sure the value was converted to local time for display.
    QCOMPARE(open.openRecord->clockInAt->timeSpec(), Qt::LocalTime);
  }

  void readsARecord() {
    // Mixes three cases in one record: a time without a zone, which is read as local 08:00; a
    // clock-out text that is no time, which becomes none instead of an error; and a whole number
    // of minutes.
    const AttendanceRecord record = AttendanceRecord::fromJson({{"id", "r1"},
                                                                {"work_date", "2024-05-01"},
                                                                {"clock_in_at", "2024-05-01T08:00:00"},
                                                                {"clock_out_at", "never"},
                                                                {"minutes_worked", 240}});
    QCOMPARE(record.workDate, QStringLiteral("2024-05-01"));
    QCOMPARE(record.clockInAt, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(8, 0))));
    QCOMPARE(record.clockOutAt, std::nullopt);  // a text that is no time: none
    QCOMPARE(record.minutesWorked, 240);
    QCOMPARE(AttendanceRecord::fromJson(json::object()), AttendanceRecord{});
  }

  // Claims: items that are no shift are skipped, the rest keep their order.
  void readsTheShiftsToClaim() {
    // The complete entry from which the others are copied. Each copy changes one field, so the
    // reason it is kept or skipped is clear.
    const json good1{{"id", "c1"},
                     {"work_date", "2024-05-01"},
                     {"clock_in_at", "2024-05-01T01:00:00Z"},
                     {"guessed_clock_out_at", "2024-05-01T09:00:00Z"},
                     {"minutes_worked", 480.9}};
    json good2 = good1;
    good2["id"] = "c2";
    json emptyId = good1;
    emptyId["id"] = "";
    json noGuess = good1;
    noGuess.erase("guessed_clock_out_at");
    json badClockIn = good1;
    badClockIn["clock_in_at"] = "yesterday";
    // Six items go in and two come out: the empty id, the bare number 5, the missing guess and the
    // unreadable clock-in are dropped. "c2" stands before "c1" in the input and must do so in the
    // result, which rules out sorting by id.
    const AttendanceStatus status =
        AttendanceStatus::fromJson({{"needs_claim", json::array({good2, emptyId, 5, noGuess, badClockIn, good1})}});
    QCOMPARE(status.needsClaim.size(), 2);
    QCOMPARE(status.needsClaim[0].id, QStringLiteral("c2"));
    QCOMPARE(status.needsClaim[1].id, QStringLiteral("c1"));
    QCOMPARE(status.needsClaim[1].workDate, QStringLiteral("2024-05-01"));
    QCOMPARE(status.needsClaim[1].minutesWorked, 480);
    QCOMPARE(status.needsClaim[1].guessedClockOutAt, QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    QCOMPARE(status.needsClaim[1].guessedClockOutAt.timeSpec(), Qt::LocalTime);
  }

  void readsTheWholeRecord() {
    const AttendanceRecord record = AttendanceRecord::fromJson({{"ot_minutes", 30.5},
                                                                {"flagged", true},
                                                                {"rejected", true},
                                                                {"review_decision", "ACCEPTED"},
                                                                {"review_reason", "ok"},
                                                                {"review_by_name", "Lan"},
                                                                {"late_minutes", 7},
                                                                {"late", true},
                                                                {"auto_closed", true},
                                                                {"claim_state", "PENDING"},
                                                                {"note", "n"},
                                                                {"reviewed_at", "2024-05-01T09:00:00Z"}});
    QCOMPARE(record.otMinutes, 30);
    QVERIFY(record.flagged && record.rejected && record.late && record.autoClosed);
    QCOMPARE(record.reviewDecision, QStringLiteral("ACCEPTED"));
    QCOMPARE(record.reviewReason, QStringLiteral("ok"));
    QCOMPARE(record.reviewByName, QStringLiteral("Lan"));
    QCOMPARE(record.lateMinutes, std::optional<qint64>(7));
    QCOMPARE(record.claimState, QStringLiteral("PENDING"));
    // Lateness that was not sent stays apart from a lateness of zero, which is why the field is
    // optional.
    QCOMPARE(AttendanceRecord::fromJson(json::object()).lateMinutes, std::nullopt);
  }

  // Two reasons are kept as they are, and anything else falls back to "SCHEDULE". That includes a
  // number, which does not raise a format error here as it does for other text fields such as the
  // note.
  void theAutoCloseReason_data() {
    QTest::addColumn<json>("record");
    QTest::addColumn<QString>("reason");
    QTest::newRow("CAP") << json{{"auto_closed_reason", "CAP"}} << "CAP";
    QTest::newRow("LAST_ACTIVITY") << json{{"auto_closed_reason", "LAST_ACTIVITY"}} << "LAST_ACTIVITY";
    QTest::newRow("another text") << json{{"auto_closed_reason", "X"}} << "SCHEDULE";
    QTest::newRow("a number") << json{{"auto_closed_reason", 3}} << "SCHEDULE";
    QTest::newRow("null") << json{{"auto_closed_reason", nullptr}} << "SCHEDULE";
    QTest::newRow("missing") << json::object() << "SCHEDULE";
  }
  void theAutoCloseReason() {
    QFETCH(json, record);
    QFETCH(QString, reason);
    QCOMPARE(AttendanceRecord::fromJson(record).autoClosedReason, reason);
  }

  // A missing key or a null may be accepted, but a value of the wrong JSON kind must fail. The
  // error has to name the innermost model: a number as the id inside "open" is reported for
  // ClockRecord and "id", not for AttendanceStatus and "open".
  void aWrongKindFails_data() {
    QTest::addColumn<bool>("status");  // else a record
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    QTest::newRow("on_shift a text") << true << json{{"on_shift", "yes"}} << "AttendanceStatus"
                                     << "on_shift";
    QTest::newRow("open a list") << true << json{{"open", json::array()}} << "AttendanceStatus"
                                 << "open";
    QTest::newRow("open record id a number") << true << json{{"open", {{"id", 7}}}} << "ClockRecord"
                                             << "id";
    QTest::newRow("open clock_out_at a number") << true << json{{"open", {{"clock_out_at", 7}}}} << "ClockRecord"
                                                << "clock_out_at";
    QTest::newRow("open distance a text") << true << json{{"open", {{"distance_m", "far"}}}} << "ClockRecord"
                                          << "distance_m";
    QTest::newRow("record minutes a text") << false << json{{"minutes_worked", "90"}} << "AttendanceRecord"
                                           << "minutes_worked";
    QTest::newRow("open a number") << true << json{{"open", 3}} << "AttendanceStatus"
                                   << "open";
    QTest::newRow("needs_claim an object") << true << json{{"needs_claim", json::object()}} << "AttendanceStatus"
                                           << "needs_claim";
    // The braces build a list holding one object. The entry has no id or times either, but a wrong
    // kind is an error and is not passed over like an incomplete entry.
    QTest::newRow("claim minutes a text")
        << true << json{{"needs_claim", json::array({{{"minutes_worked", "9"}}})}} << "AutoClosedShift"
        << "minutes_worked";
    QTest::newRow("record note a number") << false << json{{"note", 1}} << "AttendanceRecord"
                                          << "note";
    QTest::newRow("record late_minutes a text") << false << json{{"late_minutes", "7"}} << "AttendanceRecord"
                                                << "late_minutes";
    QTest::newRow("record clock_in_at a number") << false << json{{"clock_in_at", 1}} << "AttendanceRecord"
                                                 << "clock_in_at";
  }
  void aWrongKindFails() {
    QFETCH(bool, status);
    QFETCH(json, value);
    QFETCH(QString, model);
    QFETCH(QString, key);
    // The flag picks the reader, because the two have different return types and cannot share one
    // lambda.
    if (status)
      verifyFormatError([&] { return AttendanceStatus::fromJson(value); }, model, key);
    else
      verifyFormatError([&] { return AttendanceRecord::fromJson(value); }, model, key);
  }
};

namespace {

// Being a coroutine, it does not throw at the call: the exception is kept in the task and comes
// out when the task is awaited. That is how a real failing request reaches the controller.
QCoro::Task<ClockRecord> actionGiving(bool fails) {
  if (fails) throw std::runtime_error("the action failed");
  ClockRecord record;
  record.id = QStringLiteral("r1");
  co_return record;
}

}  // namespace

// The attendance status and history on the stand-in.
class AttendanceRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  // The seed's demo staff member is clocked in today.
  void theStatusCarriesTheOpenRecord() {
    const AttendanceStatus status = runTask(fx->container->future(attendanceStatusProvider));
    QVERIFY(status.onShift);
    QVERIFY(status.openRecord && status.openRecord->clockInAt);
    QCOMPARE(status.openRecord->id, QStringLiteral("attendance-today"));
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/attendance/me"));
  }

  void theStatusWithoutAStaffMemberSendsNothing() {
    // The staff member is removed before the status is first read, so no earlier value or request
    // can hide a mistake.
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(attendanceStatusProvider)), notSignedInAttendance);
    QVERIFY(fx->service().requestsTo("GET", QStringLiteral("/attendance/me")).isEmpty());
  }

  void theHistoryKeyGivesTheRange() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The key is two dates joined by a bar, start first. With today on both sides the range is one
    // day, and the query below must carry that day as from and to.
    const QList<AttendanceRecord> records =
        runTask(fx->container->future(attendanceHistoryProvider(today + '|' + today)));
    QCOMPARE(records.size(), 1);
    // The seed's record for today is still open, so it has no clock-out time.
    QCOMPARE(records[0].clockOutAt, std::nullopt);
    const QList<devservice::Request> sent = fx->service().requestsTo("GET", QStringLiteral("/attendance/history"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].query.toString(), QStringLiteral("from=%1&to=%1").arg(today));
  }

  void aHistoryKeyWithoutABarFails() {
    // The malformed key is refused inside the task, and runTask passes the exception on to the
    // test.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             runTask(fx->container->future(attendanceHistoryProvider(QStringLiteral("2024-05-01")))));
  }

  void historyReplyShapes_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    // A null body counts as an empty history. An object in place of the list fails, and so does a
    // list with a plain number in it: unlike the claims, the history does not skip bad elements.
    QTest::newRow("null") << json() << 0;
    QTest::newRow("a list") << json::array({{{"id", "r1"}}, {{"id", "r2"}}}) << 2;
    QTest::newRow("an object") << json::object() << -1;
    QTest::newRow("an element not an object") << json::array({5}) << -1;
  }
  void historyReplyShapes() {
    QFETCH(json, reply);
    QFETCH(int, count);
    fx->service().queueReplies("GET", QStringLiteral("/attendance/history"), {Reply::json(reply)});
    const std::shared_ptr<AttendanceRepository> repository = fx->container->read(attendanceRepositoryProvider);
    verifyListCount(
        [&] { return runTask(repository->fetchHistory(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"))); },
        count);
  }

  // A clock-out closes the open record; the status and the history load again.
  void clockOutClosesTheOpenRecord() {
    // Loads the status while still on shift. The later read can then be false only if the
    // clock-out made the provider load again.
    QVERIFY(runTask(fx->container->future(attendanceStatusProvider)).onShift);
    const std::optional<ClockRecord> record = runTask(fx->container->notifier(attendanceControllerProvider).clockOut());
    QVERIFY(record);
    QCOMPARE(record->id, QStringLiteral("attendance-today"));
    const QList<devservice::Request> sent = fx->service().requestsTo("POST", QStringLiteral("/attendance/clock-out"));
    QCOMPARE(sent.size(), 1);
    // No note was given, and the body still carries one as an empty text.
    QCOMPARE(sent[0].json(), json({{"note", ""}}));
    QVERIFY(!runTask(fx->container->future(attendanceStatusProvider)).onShift);
    const platform::AsyncValue<std::optional<ClockRecord>> state = fx->container->read(attendanceControllerProvider);
    // The same record is given twice, as the return value and as the controller's state, for
    // callers that await and for widgets that watch.
    QVERIFY(state.isData() && state.value() == record);
  }

  void clockInBodies_data() {
    QTest::addColumn<LocationResult>("location");
    QTest::addColumn<json>("body");
    QTest::addColumn<bool>("flagged");  // the stand-in flags a clock-in without a position
    QTest::newRow("no position") << LocationResult{std::nullopt, std::nullopt, LocationFailure::timeout}
                                 << json::object() << true;
    // The two numbers are sent unchanged as lat and lng. In the row above the position is missing,
    // so both keys are left out and the failure reason is not sent either.
    QTest::newRow("a position") << LocationResult{10.5, 106.25, LocationFailure::none}
                                << json{{"lat", 10.5}, {"lng", 106.25}} << false;
  }
  void clockInBodies() {
    QFETCH(LocationResult, location);
    QFETCH(json, body);
    QFETCH(bool, flagged);
    // The seed's member is already clocked in, so a clock-out has to come first to make room for
    // the clock-in under test.
    const std::shared_ptr<AttendanceRepository> repository = fx->container->read(attendanceRepositoryProvider);
    (void)runTask(repository->clockOut());
    const ClockRecord record = runTask(repository->clockIn(location));
    QCOMPARE(record.flagged, flagged);
    QVERIFY(record.clockInAt);
    const QList<devservice::Request> sent = fx->service().requestsTo("POST", QStringLiteral("/attendance/clock-in"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].json(), body);
  }

  void claimBodies_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<json>("body");
    const json at = "2024-05-01T16:30:00.000Z";
    // A reason made of spaces is empty after trimming, and the key is then left out instead of
    // being sent as an empty text.
    QTest::newRow("a blank reason") << "   " << json{{"clock_out_at", at}};
    QTest::newRow("a reason") << " left late \n" << json{{"clock_out_at", at}, {"reason", "left late"}};
  }
  // A local 23:30 seven hours ahead of UTC is 16:30Z; the id goes in as one path segment.
  void claimBodies() {
    QFETCH(QString, reason);
    QFETCH(json, body);
    const QDateTime at(QDate(2024, 5, 1), QTime(23, 30), QTimeZone(7 * 3600));
    const std::shared_ptr<AttendanceRepository> repository = fx->container->read(attendanceRepositoryProvider);
    runTask(repository->submitClockOutClaim(QStringLiteral("attendance-today"), at, reason));
    const QList<devservice::Request> sent =
        fx->service().requestsTo("POST", QStringLiteral("/attendance/attendance-today/clockout-claim"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].json(), body);
    // No record has the id "a/b", so the reply is queued by hand. Unescaped, the slash would split
    // the path into another segment and the request would miss this route.
    fx->service().queueReplies("POST", QStringLiteral("/attendance/a%2Fb/clockout-claim"), {Reply::empty()});
    runTask(repository->submitClockOutClaim(QStringLiteral("a/b"), at, reason));
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/attendance/a%2Fb/clockout-claim"));
  }

  // Presence is refused off shift with the code the heartbeat watches for.
  void presenceOnAndOffShift() {
    const std::shared_ptr<AttendanceRepository> repository = fx->container->read(attendanceRepositoryProvider);
    // On shift the call succeeds, and its request has no body at all.
    runTask(repository->sendPresence());
    QVERIFY(fx->service().requests().last().body.isEmpty());
    (void)runTask(repository->clockOut());
    // Written as try and catch because the error's code has to be read, not just its type. QFAIL
    // leaves the function without throwing, so a call that wrongly succeeds is reported and not
    // caught below.
    try {
      runTask(repository->sendPresence());
      QFAIL("presence off shift succeeded");
    } catch (const platform::http::HttpError& error) {
      QCOMPARE(errorCodeOf(error), std::optional<QString>(QStringLiteral("ATTENDANCE_NOT_CLOCKED_IN")));
    }
  }

  void runActionReloads_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("success") << false;
    QTest::newRow("failure") << true;
  }
  // Either way the status loads again; the history only after a success. Nothing is thrown.
  void runActionReloads() {
    QFETCH(bool, fails);
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    (void)runTask(fx->container->future(attendanceStatusProvider));
    (void)runTask(fx->container->future(attendanceHistoryProvider(day + '|' + day)));
    // The two reads above fill both providers, and their requests are dropped here. What is
    // counted afterwards comes from reloads alone.
    fx->service().clearRequests();
    AttendanceController& controller = fx->container->notifier(attendanceControllerProvider);
    // The controller gets a function that makes the task, not a running task, so the action starts
    // under its control and a failure ends in lastError instead of reaching the test.
    const std::optional<ClockRecord> record = runTask(controller.runAction([fails] { return actionGiving(fails); }));
    QCOMPARE(record.has_value(), !fails);
    QCOMPARE(controller.lastError() != nullptr, fails);
    (void)runTask(fx->container->future(attendanceStatusProvider));
    (void)runTask(fx->container->future(attendanceHistoryProvider(day + '|' + day)));
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/attendance/me")).size(), 1);
    // Both providers are read again in either case. After a failure the history still has its
    // value and sends nothing, so the count is 0; after a success it was dropped and is fetched
    // once.
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/attendance/history")).size(), fails ? 0 : 1);
  }

  void clockOutFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<json>("body");
    QTest::newRow("refused") << 409 << json{{"error", {{"code", "NOT_ON_SHIFT"}, {"message", "no"}}}};
    QTest::newRow("server error") << 500 << json{{"error", {{"code", "INTERNAL"}, {"message", "boom"}}}};
    // This reply succeeds as HTTP and fails while it is read, because "flagged" is a text. Such a
    // failure must end the same way as a refused request.
    QTest::newRow("a reply of the wrong shape") << 200 << json{{"flagged", "yes"}};
  }
  // No record and no exception; the error is the controller's state, and the status loads again.
  void clockOutFailures() {
    QFETCH(int, status);
    QFETCH(json, body);
    (void)runTask(fx->container->future(attendanceStatusProvider));
    fx->service().queueReplies("POST", QStringLiteral("/attendance/clock-out"), {Reply::json(body, status)});
    // Clears the record of requests received; the reply queued on the line before has to stay in
    // place for the clock-out that follows.
    fx->service().clearRequests();
    QVERIFY(!runTask(fx->container->notifier(attendanceControllerProvider).clockOut()));
    QVERIFY(fx->container->read(attendanceControllerProvider).hasError());
    (void)runTask(fx->container->future(attendanceStatusProvider));
    // One request shows that the status was loaded again after the failure, since the value from
    // before the clock-out would have needed none.
    QCOMPARE(fx->service().requestsTo("GET", QStringLiteral("/attendance/me")).size(), 1);
  }
};

CORVEL_TEST(AttendanceModelTest);
CORVEL_TEST(AttendanceRepositoryTest);

#include "tst_attendance_data.moc"
