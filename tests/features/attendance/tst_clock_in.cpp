/*
 * Checks how a clock-in obtains a position, how elapsed time is printed, and which dialogs and
 * requests a clock-in or clock-out produces. A scripted location service replaces the device's:
 * each test sets its fields, runs the flow, then reads back its counters and lists. The table
 * tests run the lookup directly, while the dialog tests spawn the flow, answer its dialogs by
 * object name and wait for a shared flag before they end. The screen fixture receives the scripted
 * service through a provider override, so the service has to exist before the fixture is built.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_init.h"
#include "app/features/attendance/attendance_repository.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/features/attendance/clock_in_location.h"
#include "app/features/attendance/elapsed_format.h"
#include "app/ui/dialogs/result_dialog.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/services/geolocation.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace clock_in_test {

// The step of the location seam that throws, if any.
enum class Throws { nothing, service, read, ask, fix };
// What the fix gives.
enum class Fix { position, timedOut, refused };

// The defaults describe a lookup that succeeds: service on, access granted, position delivered. A
// test therefore sets just the fields in which its case differs, and it must do so before the flow
// starts, because each step reads its field when it is called.
class FakeLocationService final : public LocationService {
 public:
  bool serviceOn = true;
  LocationAccess access = LocationAccess::grantedWhileInUse;
  bool disclosureAnswer = true;
  LocationAccess promptAnswer = LocationAccess::grantedWhileInUse;
  Fix fix = Fix::position;
  Throws throws = Throws::nothing;
  // Empty means currentPosition does not wait. A test that fills it must do so before it starts
  // the flow, and must later set its value, or the flow stays suspended.
  std::optional<platform::Completer<bool>> holdFix;  // the fix waits for it
  int disclosures = 0;
  int prompts = 0;
  QStringList opened;

  QCoro::Task<bool> confirmDisclosure(LocationPurpose) override {
    ++disclosures;
    co_return disclosureAnswer;
  }
  QCoro::Task<bool> isServiceEnabled() override {
    // The body is a coroutine because of its co_return, so the exception is stored in the task and
    // comes out where the caller awaits it, not at the call itself.
    if (throws == Throws::service) throw std::runtime_error("service query failed");
    co_return serviceOn;
  }
  QCoro::Task<LocationAccess> readLocationAccess() override {
    if (throws == Throws::read) throw std::runtime_error("access query failed");
    co_return access;
  }
  QCoro::Task<LocationAccess> askLocationAccess() override {
    // Counted before the throw, so a prompt that fails still counts as shown; the row "prompt
    // throws" relies on this.
    ++prompts;
    if (throws == Throws::ask) throw std::runtime_error("prompt failed");
    co_return promptAnswer;
  }
  QCoro::Task<QGeoPositionInfo> currentPosition(std::chrono::milliseconds limit) override {
    // Recorded before the wait and the throws, so a lookup that fails or is still held has already
    // left its limit in the list.
    limits.append(limit);
    if (holdFix) (void)co_await holdFix->wait();
    // A logic_error has nothing in common with GeolocationError but std::exception, so this case
    // checks that a failure of an unexpected type also ends as LocationFailure::error.
    if (throws == Throws::fix) throw std::logic_error("fix failed");
    if (fix == Fix::timedOut) throw platform::GeolocationError(platform::GeolocationError::Reason::timedOut, "late");
    if (fix == Fix::refused) throw platform::GeolocationError(platform::GeolocationError::Reason::denied, "no");
    // Both coordinates have an exact binary form, so they can be compared for equality after their
    // trip through the request's JSON.
    co_return QGeoPositionInfo(QGeoCoordinate(10.5, 106.25), QDateTime::currentDateTimeUtc());
  }
  bool openAppSettingsPage() override {
    opened.append(QStringLiteral("app"));
    return true;
  }
  bool openLocationSettingsPage() override {
    opened.append(QStringLiteral("location"));
    return true;
  }
  // One entry for each call of currentPosition; empty when the lookup ended at an earlier step.
  QList<std::chrono::milliseconds> limits;
};

// The task is taken by value, so this coroutine owns it until it ends. The flag is shared because
// a failed check leaves the test function early while the flow may still be running. If the task
// throws, the flag stays false and the test's wait for it times out.
QCoro::Task<> markClockInDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
  co_await std::move(task);
  *done = true;
}

}  // namespace clock_in_test

using namespace clock_in_test;

Q_DECLARE_METATYPE(LocationAccess)
Q_DECLARE_METATYPE(LocationFailure)
Q_DECLARE_METATYPE(clock_in_test::Throws)
Q_DECLARE_METATYPE(clock_in_test::Fix)

// The position looked up for a clock-in, step by step.
class ClockInLocationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row streams its values in the order of the columns and with exactly their types, as Qt
  // Test requires. The first six columns script the fake, the last three are what is expected. A
  // value for a step that should not be reached is chosen so that reaching it would change the
  // result or a counter.
  void outcomes_data() {
    QTest::addColumn<bool>("serviceOn");
    QTest::addColumn<LocationAccess>("access");
    QTest::addColumn<bool>("disclosure");
    QTest::addColumn<LocationAccess>("prompt");
    QTest::addColumn<Fix>("fix");
    QTest::addColumn<Throws>("throws");
    QTest::addColumn<LocationFailure>("failure");
    QTest::addColumn<bool>("disclosureShown");
    QTest::addColumn<bool>("promptShown");
    using A = LocationAccess;
    using F = LocationFailure;
    const A in = A::grantedWhileInUse;
    QTest::newRow("granted: a fix") << true << in << true << in << Fix::position << Throws::nothing << F::none << false
                                    << false;
    QTest::newRow("granted always: a fix")
        << true << A::grantedAlways << true << in << Fix::position << Throws::nothing << F::none << false << false;
    // Access is not granted here either, yet no disclosure is expected: the switched-off service
    // settles the result before the question of access leads to a dialog.
    QTest::newRow("service off") << false << A::notGranted << true << in << Fix::position << Throws::nothing
                                 << F::serviceOff << false << false;
    QTest::newRow("not granted, continue, allowed")
        << true << A::notGranted << true << in << Fix::position << Throws::nothing << F::none << true << true;
    // The prompt would grant access if it were reached, so a declined result without a prompt
    // shows that the lookup stops at the disclosure.
    QTest::newRow("not granted, don't share") << true << A::notGranted << false << in << Fix::position
                                              << Throws::nothing << F::declinedDisclosure << true << false;
    // This row and the next take the same path through disclosure and prompt. Only the prompt's
    // answer differs: notGranted becomes denied, blocked becomes deniedForever.
    QTest::newRow("not granted, continue, refused") << true << A::notGranted << true << A::notGranted << Fix::position
                                                    << Throws::nothing << F::denied << true << true;
    QTest::newRow("not granted, continue, blocked") << true << A::notGranted << true << A::blocked << Fix::position
                                                    << Throws::nothing << F::deniedForever << true << true;
    // Blocked access ends the lookup at once. Disclosure and prompt would both say yes, but
    // neither may be shown.
    QTest::newRow("blocked") << true << A::blocked << true << in << Fix::position << Throws::nothing << F::deniedForever
                             << false << false;
    QTest::newRow("no fix in time") << true << in << true << in << Fix::timedOut << Throws::nothing << F::timeout
                                    << false << false;
    // A refusal that arrives with the fix, after access was read as granted, is reported as error
    // and not as denied.
    QTest::newRow("fix refused") << true << in << true << in << Fix::refused << Throws::nothing << F::error << false
                                 << false;
    QTest::newRow("service query throws")
        << true << in << true << in << Fix::position << Throws::service << F::error << false << false;
    QTest::newRow("access query throws") << true << in << true << in << Fix::position << Throws::read << F::error
                                         << false << false;
    QTest::newRow("prompt throws") << true << A::notGranted << true << in << Fix::position << Throws::ask << F::error
                                   << true << true;
    QTest::newRow("fix throws") << true << in << true << in << Fix::position << Throws::fix << F::error << false
                                << false;
  }
  void outcomes() {
    auto fake = std::make_shared<FakeLocationService>();
    QFETCH(bool, serviceOn);
    QFETCH(LocationAccess, access);
    QFETCH(bool, disclosure);
    QFETCH(LocationAccess, prompt);
    QFETCH(Fix, fix);
    QFETCH(Throws, throws);
    QFETCH(LocationFailure, failure);
    QFETCH(bool, disclosureShown);
    QFETCH(bool, promptShown);
    fake->serviceOn = serviceOn;
    fake->access = access;
    fake->disclosureAnswer = disclosure;
    fake->promptAnswer = prompt;
    fake->fix = fix;
    fake->throws = throws;
    // Failures are expected as a value in the result, even in the rows where a step throws; none
    // of them may leave the lookup as an exception.
    const LocationResult result = runTask(acquireClockInLocation(fake));
    QCOMPARE(result.failure, failure);
    // Latitude and longitude come together or not at all: both are set exactly when the failure is
    // none.
    QCOMPARE(result.lat.has_value(), failure == LocationFailure::none);
    QCOMPARE(result.lng.has_value(), failure == LocationFailure::none);
    if (result.lat) QCOMPARE(*result.lat, 10.5);
    QCOMPARE(fake->disclosures, disclosureShown ? 1 : 0);
    QCOMPARE(fake->prompts, promptShown ? 1 : 0);
    // The list is empty in rows that end before the fix. Otherwise it must hold the single entry
    // of 8 seconds (8000 ms), which also shows that a failed fix is not tried again.
    if (!fake->limits.isEmpty()) QCOMPARE(fake->limits, QList<std::chrono::milliseconds>{std::chrono::seconds(8)});
  }

  void accessCodes() {
    // Codes 0 and 3 are the ends of the accepted range. Their neighbours -1 and 4 must throw
    // instead of being mapped to some default access.
    QCOMPARE(locationAccessOfCode(0), LocationAccess::notGranted);
    QCOMPARE(locationAccessOfCode(3), LocationAccess::grantedAlways);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, locationAccessOfCode(4));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, locationAccessOfCode(-1));
  }
};

// Pins the HH:MM:SS text at its edges. 3661 seconds is 3600 + 60 + 1, so each part shows 01. Hours
// do not wrap at 24: 25 * 3600 gives 25:00:00. For -5 the seconds part shows -5 + 60 = 55, while
// hours and minutes stay at 00.
class ElapsedFormatTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void formats_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("each part") << qint64(3661) << "01:01:01";
    QTest::newRow("more than a day") << qint64(25 * 3600) << "25:00:00";
    QTest::newRow("negative, not clamped") << qint64(-5) << "00:00:55";
  }
  void formats() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatElapsedHms(std::chrono::seconds(seconds)), text);
  }
};

// The clock-in a button starts, on the stand-in, with the dialogs of its outcome.
class PerformClockInTest : public QObject {
  Q_OBJECT

  std::shared_ptr<FakeLocationService> location;
  // Rebuilt for each test function and each data row, so requests, queued replies and changed
  // records do not carry over.
  std::unique_ptr<ScreenFixture> app;

  // Copies the current `location` pointer into the override, so init() has to create the fake
  // first. The locale is fixed because the tests compare with English texts.
  ScreenOptions options() {
    ScreenOptions o;
    o.locale = QLocale(QLocale::English);
    o.overrides.push_back(
        locationServiceProvider.overrideWithValue(std::static_pointer_cast<LocationService>(location)));
    return o;
  }

  // Closes the staff member's open record in the stand-in's data, so a clock-in is accepted.
  void endTheOpenShift() {
    // The loop variable is a reference, so the server's own data changes. value() falls back to
    // null, which means a record without the key counts as open just like one that holds null.
    for (json& record : app->standIn->state().data()["attendance_records"]) {
      if (record.value("clock_out_at", json()).is_null()) record["clock_out_at"] = "2024-05-01T10:00:00Z";
    }
  }

  // Starts the flow without waiting for it, because it suspends at its dialogs and the test has to
  // answer them. The returned flag turns true once the whole flow has ended, including whatever
  // follows the last dialog.
  std::shared_ptr<bool> start() {
    auto done = std::make_shared<bool>(false);
    platform::spawn(markClockInDone(performClockIn(app->topPage(), *app->container), done), QStringLiteral("[test] "));
    return done;
  }

  // The text of the dialog of `key` once it shows; empty when it does not.
  QString dialogText(const QString& key) {
    // Waits up to 5 seconds for the dialog to be visible, not merely created. On a timeout the
    // empty string makes the caller's comparison fail instead of leaving the test hanging.
    if (!QTest::qWaitFor([&] { return app->find(key) && app->find(key)->isVisible(); }, 5000)) return QString();
    auto* label = app->find<QLabel>(key + QStringLiteral("-text"));
    return label ? label->text() : QString();
  }

  // Refused requests count too: a clock-in answered with 409 and then repeated gives 2.
  int sent(const char* path) { return app->standIn->requestsTo("POST", QString::fromLatin1(path)).size(); }

 private Q_SLOTS:
  void initTestCase() {
    corvel::test::trustTestCa();
    initAttendance();
  }
  void init() {
    // Qt Test calls this before each data row as well, so the fake's counters start at zero and
    // its fields at their defaults.
    location = std::make_shared<FakeLocationService>();
    app = std::make_unique<ScreenFixture>(options());
  }
  void cleanup() { app.reset(); }

  void notFlaggedSaysClockedIn() {
    endTheOpenShift();
    const std::shared_ptr<bool> done = start();
    // Success is announced in the dialog named error-dialog too, so the name alone does not tell
    // the outcome; the text does.
    QCOMPARE(dialogText(QStringLiteral("error-dialog")), QStringLiteral("Clocked in"));
    QVERIFY(!app->find(QStringLiteral("clock-in-flagged-dialog")));
    QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    QTRY_VERIFY(*done);
    // The whole body is compared: the request carries the two coordinates and no other member.
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/attendance/clock-in"))[0].json(),
             json({{"lat", 10.5}, {"lng", 106.25}}));
  }

  void flagged_data() {
    QTest::addColumn<LocationFailure>("failure");
    QTest::addColumn<QString>("page");  // opened by "Open settings"; empty: no such button
    QTest::addColumn<QString>("explanation");
    // The server flags the shift although a position was sent. There is then no cause on the
    // device to explain, so neither an explanation nor a settings button is expected.
    QTest::newRow("none") << LocationFailure::none << QString() << QString();
    QTest::newRow("service off") << LocationFailure::serviceOff << "location"
                                 << "Location is turned off on this device, so this shift has no location evidence. "
                                    "Turn it on and clock in again to avoid the flag next time.";
    QTest::newRow("denied") << LocationFailure::denied << "app"
                            << "You have not allowed this app to use your location, so this shift has no location "
                               "evidence. Allow it and clock in again.";
    QTest::newRow("blocked") << LocationFailure::deniedForever << "app"
                             << "Location permission is blocked for this app. Open Settings → Permissions → "
                                "Location, turn it on, then clock in again.";
    QTest::newRow("declined") << LocationFailure::declinedDisclosure << QString()
                              << "You chose not to share your location, so this shift has no location evidence. The "
                                 "shift was still recorded and a manager will review it. Tap clock-in again if you "
                                 "change your mind.";
    QTest::newRow("timeout") << LocationFailure::timeout << QString()
                             << "No GPS fix within 8 seconds (common indoors). The shift was still recorded and a "
                                "manager will review it.";
    QTest::newRow("error") << LocationFailure::error << QString()
                           << "This device could not get a location. The shift was still recorded and a manager "
                              "will review it.";
  }
  void flagged() {
    QFETCH(LocationFailure, failure);
    QFETCH(QString, page);
    endTheOpenShift();
    if (failure == LocationFailure::none) {
      app->standIn->queueReplies("POST", QStringLiteral("/attendance/clock-in"),
                                 {Reply::json({{"id", "r9"}, {"flagged", true}})});
    }
    location->serviceOn = failure != LocationFailure::serviceOff;
    // Both cases start without access and part at the disclosure: denied answers yes there and no
    // at the prompt, while declinedDisclosure answers no and never reaches the prompt.
    if (failure == LocationFailure::denied || failure == LocationFailure::declinedDisclosure) {
      location->access = LocationAccess::notGranted;
      location->disclosureAnswer = failure == LocationFailure::denied;
      location->promptAnswer = LocationAccess::notGranted;
    }
    if (failure == LocationFailure::deniedForever) location->access = LocationAccess::blocked;
    if (failure == LocationFailure::timeout) location->fix = Fix::timedOut;
    if (failure == LocationFailure::error) location->throws = Throws::fix;

    const std::shared_ptr<bool> done = start();
    const QString sentence = QStringLiteral(
        "Clocked in, but we could not verify you are at the shop. This shift is flagged for your manager to review.");
    QFETCH(QString, explanation);
    QCOMPARE(dialogText(QStringLiteral("clock-in-flagged-dialog")), errorDialogText(sentence, explanation));
    QCOMPARE(app->find(QStringLiteral("clock-in-flagged-settings")) != nullptr, !page.isEmpty());
    // Either button closes the dialog and lets the flow end. Where a settings page is expected,
    // the test takes that button so that the page opened can be checked below.
    QVERIFY(app->click(page.isEmpty() ? QStringLiteral("clock-in-flagged-close")
                                      : QStringLiteral("clock-in-flagged-settings")));
    QTRY_VERIFY(*done);
    QCOMPARE(location->opened, page.isEmpty() ? QStringList() : QStringList{page});
    // The controller still holds the outcome of the lookup after the flow and its dialog are over.
    QCOMPARE(app->container->notifier(attendanceControllerProvider).lastLocation()->failure, failure);
  }

  void stillInShift_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("clockOutStatus");
    QTest::addColumn<int>("secondClockInStatus");
    QTest::addColumn<QString>("finalText");  // of the error dialog at the end; empty: none
    QTest::newRow("cancel") << false << 200 << 200 << QString();
    QTest::newRow("clock-out fails") << true << 500 << 200 << "Could not clock out";
    QTest::newRow("clock-out, then clock-in fails")
        << true << 200 << 500
        << "Your old shift has ENDED, but the new one did not start. Tap Start shift again — do not end the shift a "
           "second time.";
    QTest::newRow("both work") << true << 200 << 200 << "Clocked in";
  }
  // The seed's staff member still has today's shift open: the server refuses the clock-in.
  void stillInShift() {
    QFETCH(bool, confirm);
    QFETCH(int, clockOutStatus);
    QFETCH(int, secondClockInStatus);
    QFETCH(QString, finalText);
    const json failure{{"error", {{"code", "INTERNAL"}, {"message", "boom"}}}};
    if (clockOutStatus != 200) {
      app->standIn->queueReplies("POST", QStringLiteral("/attendance/clock-out"),
                                 {Reply::json(failure, clockOutStatus)});
    }
    if (secondClockInStatus != 200) {
      // Replies are used in the order queued. The first clock-in must get the 409 that opens the
      // dialog, and the one sent after the clock-out gets the failure. Queuing only the failure
      // would spend it on the first clock-in, and the dialog would not appear.
      app->standIn->queueReplies(
          "POST", QStringLiteral("/attendance/clock-in"),
          {Reply::error(409, QStringLiteral("ATTENDANCE_STILL_IN_SHIFT"), QStringLiteral("open")),
           Reply::json(failure, secondClockInStatus)});
    }
    const std::shared_ptr<bool> done = start();
    QVERIFY(!dialogText(QStringLiteral("clock-in-still-in-shift-dialog")).isEmpty());
    QVERIFY(app->click(confirm ? QStringLiteral("clock-in-end-then-start")
                               : QStringLiteral("clock-in-end-then-start-cancel")));
    if (!finalText.isEmpty()) {
      // Only the start is compared, because an error dialog may add the server's message after the
      // sentence.
      QVERIFY(dialogText(QStringLiteral("error-dialog")).startsWith(finalText));
      QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    }
    QTRY_VERIFY(*done);
    // Cancel gives 0 clock-outs and 1 clock-in. A failed clock-out gives 1 and 1, since the new
    // shift must not be tried while the old one is open. The other two rows give 1 and 2.
    QCOMPARE(sent("/attendance/clock-out"), confirm ? 1 : 0);
    QCOMPARE(sent("/attendance/clock-in"), confirm && clockOutStatus == 200 ? 2 : 1);
  }

  void anyOtherFailureSaysCouldNotClockIn() {
    // The queued reply answers in place of the server's own check, so the open shift need not be
    // closed first.
    app->standIn->queueReplies("POST", QStringLiteral("/attendance/clock-in"),
                               {Reply::error(400, QStringLiteral("OUTSIDE_SHOP"), QStringLiteral("Not allowed here"))});
    const std::shared_ptr<bool> done = start();
    QCOMPARE(dialogText(QStringLiteral("error-dialog")),
             errorDialogText(QStringLiteral("Could not clock in"), QStringLiteral("Not allowed here")));
    QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    QTRY_VERIFY(*done);
    // Closing the dialog does not clear the error; the controller's state keeps it.
    QVERIFY(app->container->read(attendanceControllerProvider).hasError());
  }

  void clockOutWithConfirm_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");  // of the dialog at the end; empty: none
    QTest::newRow("cancel") << false << 200 << QString();
    QTest::newRow("clocked out") << true << 200 << "Shift ended. Time worked: 95 minutes.";
    QTest::newRow("refused") << true << 500 << "Could not clock out";
  }
  // The seed's staff member clocked in 95 minutes ago.
  void clockOutWithConfirm() {
    QFETCH(bool, confirm);
    QFETCH(int, status);
    QFETCH(QString, text);
    if (status != 200) {
      app->standIn->queueReplies("POST", QStringLiteral("/attendance/clock-out"),
                                 {Reply::error(status, QStringLiteral("INTERNAL"), QStringLiteral("boom"))});
    }
    auto done = std::make_shared<bool>(false);
    // The corvel:: prefix is needed: inside this class the plain name finds the test slot of the
    // same name, which hides the free function.
    platform::spawn(markClockInDone(corvel::clockOutWithConfirm(app->topPage(), *app->container), done),
                    QStringLiteral("[test] "));
    QCOMPARE(dialogText(QStringLiteral("clock-out-confirm-dialog")), QStringLiteral("End your shift now?"));
    QVERIFY(app->click(confirm ? QStringLiteral("clock-out-confirm") : QStringLiteral("clock-out-confirm-cancel")));
    if (!text.isEmpty()) {
      QVERIFY(dialogText(QStringLiteral("error-dialog")).startsWith(text));
      QVERIFY(app->click(QStringLiteral("error-dialog-close")));
    }
    QTRY_VERIFY(*done);
    QCOMPARE(sent("/attendance/clock-out"), confirm ? 1 : 0);
  }

  // The window goes while the position is looked up: the clock-in is still sent, no dialog opens.
  void aWindowGoneShowsNothing() {
    endTheOpenShift();
    // Set before the flow starts, so that the lookup is certain to stop at the fix.
    location->holdFix = platform::Completer<bool>();
    const std::shared_ptr<bool> done = start();
    // Waits until the lookup is suspended at the completer. Without this the window could go
    // before the flow got that far, and the test would check a different moment.
    QTRY_COMPARE(location->holdFix->waiting(), 1);
    app->window.reset();
    location->holdFix->setValue(true);
    QTRY_VERIFY(*done);
    QCOMPARE(sent("/attendance/clock-in"), 1);
    // The fixture's window no longer exists, so a dialog could only sit under one of the remaining
    // top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!top->findChild<QWidget*>("error-dialog"));
  }
};

CORVEL_TEST(ClockInLocationTest);
CORVEL_TEST(ElapsedFormatTest);
CORVEL_TEST(PerformClockInTest);

#include "tst_clock_in.moc"
