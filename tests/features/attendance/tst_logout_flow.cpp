#include "app/auth/auth_status.h"
#include "app/auth/confirm_logout.h"
#include "app/auth/session_state.h"
#include "app/features/attendance/attendance_controller.h"
#include "app/features/attendance/attendance_init.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "platform/async/spawn.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QPointer>
#include <QTest>
#include <chrono>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

// Used to prove that no dialog but the expected one is open, and that none is left at the end. A
// further dialog of the flow goes unnoticed by those checks until its key is added here.
const QStringList dialogKeys{QStringLiteral("logout-confirm-dialog"), QStringLiteral("logout-all-confirm-dialog"),
                             QStringLiteral("on-shift-logout-dialog")};

// Both parameters are taken by value, so the coroutine frame keeps the task and the flag alive
// even when the test has returned early. If the task throws, the flag stays false and the waiting
// test times out.
QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
  co_await std::move(task);
  *done = true;
}

// Starts the sign-out from the page on top; the flag turns true when it has ended.
std::shared_ptr<bool> startLogout(ScreenFixture& app, bool allDevices) {
  auto done = std::make_shared<bool>(false);
  // The page is handed over as a QPointer, which turns null if the page is destroyed while a
  // dialog is still waiting for its answer.
  platform::spawn(markDone(confirmLogout(QPointer<QWidget>(app.topPage()), app.container.get(), allDevices), done),
                  QStringLiteral("[test] "));
  return done;
}

// Closes the staff member's open attendance record in the stand-in's data.
void clockOutInTheSeed(ScreenFixture& app) {
  for (nlohmann::json& record : app.standIn->state().data()["attendance_records"]) {
    // A record that lacks the key counts as open just like one holding null, because value() then
    // gives the null default. Records already closed keep their time.
    if (record.value("clock_out_at", nlohmann::json()).is_null()) record["clock_out_at"] = "2024-05-01T10:00:00Z";
  }
}

// The last two values are the cases where the flow has no status to go by; the table expects them
// to behave like notOnShift.
enum class Status { onShift, notOnShift, loading, failed };

// Brings the attendance status the flow reads into the state of the row.
void prepareStatus(ScreenFixture& app, Status status) {
  // The screen's own first load ends first, so that the reply below goes to the load of the row.
  QTRY_VERIFY(app.container->read(attendanceStatusProvider).isData());
  // The data must change before the invalidation below, since the reload reads it. For onShift
  // nothing is changed: the seeded record is still open.
  if (status == Status::notOnShift) clockOutInTheSeed(app);
  if (status == Status::loading) {
    // Five minutes is far beyond the few seconds a QTRY macro waits, so the status stays loading
    // for the whole row.
    app.standIn->queueReplies("GET", QStringLiteral("/attendance/me"),
                              {Reply::json({{"on_shift", true}}).after(std::chrono::minutes(5))});
  } else if (status == Status::failed) {
    // A reply of the wrong shape: the provider keeps the error and does not try again.
    app.standIn->queueReplies("GET", QStringLiteral("/attendance/me"), {Reply::json({{"on_shift", "yes"}})});
  }
  // Any special reply is queued by now, so the reload started here is the one that takes it.
  app.container->invalidate(attendanceStatusProvider);
  (void)app.container->read(attendanceStatusProvider);
  if (status == Status::failed) {
    QTRY_VERIFY(app.container->read(attendanceStatusProvider).hasError());
  } else if (status != Status::loading) {
    QTRY_VERIFY(app.container->read(attendanceStatusProvider).isData());
  } else {
    // Checked at once instead of awaited: the reply is held back, so the load has to be under way
    // already.
    QVERIFY(app.container->read(attendanceStatusProvider).isLoading());
  }
}

// Waits for the dialog of `key` (and for no other), then presses the button of `answer`, or
// Escape for "escape".
void answerDialog(ScreenFixture& app, const QString& key, const QString& answer) {
  // A dialog can exist before it is visible, and a key press or click is only meaningful once it
  // shows, so both are awaited.
  QTRY_VERIFY2(app.find(key) && app.find(key)->isVisible(), qPrintable(key));
  for (const QString& other : dialogKeys) {
    if (other != key) QVERIFY2(!app.find(other), qPrintable(other));
  }
  // Taken before the answer, because the pointer turns null only when the widget is really
  // deleted. Waiting for that at the end keeps a closing dialog from being found as an unexpected
  // one in the next step.
  QPointer<QWidget> dialog = app.find(key);
  if (answer == QLatin1String("escape")) {
    QTest::keyClick(dialog, Qt::Key_Escape);
  } else {
    QVERIFY(app.click(answer));
  }
  QTRY_VERIFY(!dialog);
}

// Gives an empty string when no toast is up, so a missing toast shows as a failed text comparison
// and not as a null access.
QString toastText(ScreenFixture& app) {
  Toast* toast = app.find<Toast>(QStringLiteral("toast"));
  return toast ? toast->bar()->title() : QString();
}

}  // namespace

// The macro has to stand outside any namespace; it lets a Status travel through a test data
// column.
Q_DECLARE_METATYPE(Status)

// The sign-out a user starts: the questions it asks, and what it sends.
class LogoutFlowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first test function, so both calls come before any
  // ScreenFixture is built.
  void initTestCase() {
    corvel::test::trustTestCa();
    initAttendance();
  }

  void signOut_data() {
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("allDevices");
    // Each step: the dialog shown and the button pressed there ("escape": closed without a button).
    QTest::addColumn<QStringList>("steps");
    // Decides three expectations at once: how many sign-out requests arrive, the auth status
    // afterwards, and whether the login page is awaited.
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<bool>("clockOutSent");

    const QString confirm = QStringLiteral("logout-confirm-dialog");
    const QString all = QStringLiteral("logout-all-confirm-dialog");
    const QString onShift = QStringLiteral("on-shift-logout-dialog");
    // A braced list cannot stand to the right of <<, so this wraps it into a QStringList for the
    // rows.
    const auto steps = [](std::initializer_list<QString> items) { return QStringList(items); };

    // Not on shift, or a status that is not known: only the confirmation.
    for (const auto& [name, status] :
         {std::pair{"not on shift", Status::notOnShift}, std::pair{"status loading", Status::loading},
          std::pair{"status failed", Status::failed}}) {
      // addRow formats the row name, so these six rows repeat for the three statuses and give 18
      // rows.
      QTest::addRow("%s, this device, confirmed", name)
          << status << false << steps({confirm, QStringLiteral("logout-confirm")}) << true << false;
      QTest::addRow("%s, this device, cancelled", name)
          << status << false << steps({confirm, QStringLiteral("logout-confirm-cancel")}) << false << false;
      QTest::addRow("%s, this device, escape", name)
          << status << false << steps({confirm, QStringLiteral("escape")}) << false << false;
      QTest::addRow("%s, all devices, confirmed", name)
          << status << true << steps({all, QStringLiteral("logout-all-confirm")}) << true << false;
      QTest::addRow("%s, all devices, cancelled", name)
          << status << true << steps({all, QStringLiteral("logout-all-cancel")}) << false << false;
      QTest::addRow("%s, all devices, escape", name)
          << status << true << steps({all, QStringLiteral("escape")}) << false << false;
    }
    // On shift, this device: the on-shift question is the only one.
    QTest::newRow("on shift, this device, log out anyway")
        << Status::onShift << false << steps({onShift, QStringLiteral("on-shift-logout-anyway")}) << true << false;
    QTest::newRow("on shift, this device, clock out first")
        << Status::onShift << false << steps({onShift, QStringLiteral("on-shift-clock-out")}) << true << true;
    QTest::newRow("on shift, this device, cancel")
        << Status::onShift << false << steps({onShift, QStringLiteral("on-shift-logout-cancel")}) << false << false;
    QTest::newRow("on shift, this device, escape")
        << Status::onShift << false << steps({onShift, QStringLiteral("escape")}) << false << false;
    // On shift, all devices: the all-devices confirmation, then the on-shift question.
    QTest::newRow("on shift, all devices, log out anyway")
        << Status::onShift << true
        << steps({all, QStringLiteral("logout-all-confirm"), onShift, QStringLiteral("on-shift-logout-anyway")}) << true
        << false;
    // Four entries make two answers: confirm the all-devices dialog, then choose to clock out in
    // the on-shift one. Both requests are expected.
    QTest::newRow("on shift, all devices, clock out first")
        << Status::onShift << true
        << steps({all, QStringLiteral("logout-all-confirm"), onShift, QStringLiteral("on-shift-clock-out")}) << true
        << true;
    // One answer must end the flow. If the on-shift question still came up, the coroutine would
    // keep waiting and the done flag would never turn true.
    QTest::newRow("on shift, all devices, first cancelled")
        << Status::onShift << true << steps({all, QStringLiteral("logout-all-cancel")}) << false << false;
    QTest::newRow("on shift, all devices, first escaped")
        << Status::onShift << true << steps({all, QStringLiteral("escape")}) << false << false;
    // Confirming the first dialog must not send anything yet: cancelling the second one still
    // leaves the user signed in.
    QTest::newRow("on shift, all devices, second cancelled")
        << Status::onShift << true
        << steps({all, QStringLiteral("logout-all-confirm"), onShift, QStringLiteral("on-shift-logout-cancel")})
        << false << false;
    QTest::newRow("on shift, all devices, second escaped")
        << Status::onShift << true
        << steps({all, QStringLiteral("logout-all-confirm"), onShift, QStringLiteral("escape")}) << false << false;
  }
  void signOut() {
    QFETCH(Status, status);
    QFETCH(bool, allDevices);
    QFETCH(QStringList, steps);
    QFETCH(bool, signedOut);
    QFETCH(bool, clockOutSent);
    ScreenFixture app;
    prepareStatus(app, status);
    // A failed check inside a helper returns only from that helper, so without this the row would
    // go on from a wrong state.
    if (QTest::currentTestFailed()) return;
    // Drops what the setup has sent, so that the counts below cover the sign-out alone.
    app.standIn->clearRequests();

    const std::shared_ptr<bool> done = startLogout(app, allDevices);
    // Entries are read in pairs: with four of them, i is 0 and then 2. The bound i + 1 keeps the
    // second read inside the list.
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
      answerDialog(app, steps[i], steps[i + 1]);
      if (QTest::currentTestFailed()) return;
    }
    // Must come before the counts: an expected count of zero would otherwise pass while a request
    // was still to come.
    QTRY_VERIFY(*done);
    for (const QString& key : dialogKeys) QVERIFY2(!app.find(key), qPrintable(key));

    const QString logoutPath = allDevices ? QStringLiteral("/auth/logout-all") : QStringLiteral("/auth/logout");
    QCOMPARE(app.standIn->requestsTo("POST", logoutPath).size(), signedOut ? 1 : 0);
    QCOMPARE(app.standIn->requestsTo("POST", QStringLiteral("/attendance/clock-out")).size(), clockOutSent ? 1 : 0);
    // Index 0 is valid here because the comparison above has just proved that there is one
    // request.
    if (clockOutSent) {
      QCOMPARE(app.standIn->requestsTo("POST", QStringLiteral("/attendance/clock-out"))[0].json(),
               nlohmann::json({{"note", ""}}));
    }
    QCOMPARE(app.container->read(authStatusProvider),
             signedOut ? AuthStatus::unauthenticated : AuthStatus::authenticated);
    // The auth status is read directly, but the move to the login page may follow later and is
    // therefore awaited.
    if (signedOut) QTRY_COMPARE(app.location(), QStringLiteral("/login"));
  }

  // A clock-out that fails: the error toast, no sign-out, the same screen.
  void failingClockOutStaysSignedIn() {
    // The locale is fixed because the toast is compared with its English text.
    ScreenFixture app({.locale = QLocale::English});
    prepareStatus(app, Status::onShift);
    const QString before = app.location();
    app.standIn->queueReplies("POST", QStringLiteral("/attendance/clock-out"),
                              {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("boom"))});
    app.standIn->clearRequests();
    const std::shared_ptr<bool> done = startLogout(app, false);
    answerDialog(app, QStringLiteral("on-shift-logout-dialog"), QStringLiteral("on-shift-clock-out"));
    QTRY_VERIFY(*done);
    QCOMPARE(toastText(app), QStringLiteral("Could not clock out"));
    QVERIFY(app.standIn->requestsTo("POST", QStringLiteral("/auth/logout")).isEmpty());
    QCOMPARE(app.container->read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(app.location(), before);
    // The failure also stays readable in the controller's state after the flow has ended.
    QVERIFY(app.container->read(attendanceControllerProvider).hasError());
  }

  // "Clock out, then log out" after the view has gone: the clock-out still runs, then the sign-out.
  void clockOutAfterTheViewClosed() {
    ScreenFixture app;
    prepareStatus(app, Status::onShift);
    app.standIn->clearRequests();
    // The view has two owners, its parent page and this pointer. Being declared after the fixture,
    // it is destroyed first even on an early return, and a destroyed child leaves its parent, so
    // it is not deleted twice.
    auto view = std::make_unique<QWidget>(app.topPage());
    view->show();
    auto done = std::make_shared<bool>(false);
    // startLogout would pass the page on top, which outlives the flow; this test needs a view it
    // can destroy midway.
    platform::spawn(markDone(confirmLogout(QPointer<QWidget>(view.get()), app.container.get(), false), done),
                    QStringLiteral("[test] "));
    QTRY_VERIFY(app.find(QStringLiteral("on-shift-logout-dialog")));
    // The answer reaches the flow from the event loop, after the view is gone.
    ModalRoute* route = ModalRoute::of(app.find(QStringLiteral("on-shift-logout-dialog")));
    QVERIFY(route);
    // Gives the route its result directly instead of clicking, so no event loop turn lies between
    // the answer and the destruction of the view.
    route->pop(QStringLiteral("clockout"));
    view.reset();
    QTRY_VERIFY(*done);
    QCOMPARE(app.standIn->requestsTo("POST", QStringLiteral("/attendance/clock-out")).size(), 1);
    QCOMPARE(app.standIn->requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
    QCOMPARE(app.container->read(authStatusProvider), AuthStatus::unauthenticated);
  }

  // A refused sign-out of all devices: the toast, still signed in, no navigation.
  void logoutAllRefused_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("statusCode");
    QTest::addColumn<QString>("toast");
    // The reply carries retry_after 90, which the text must split into 1 min 30 s.
    QTest::newRow("429 with a wait") << QLocale(QLocale::English) << 429
                                     << "Too many attempts. Please wait 1 min 30 s and try again.";
    QTest::newRow("429 with a wait, Vietnamese")
        << QLocale(QLocale::Vietnamese) << 429 << "Bạn đã thử quá nhiều lần. Vui lòng đợi 1 phút 30 giây rồi thử lại.";
    // The body is the same as in the 429 rows, retry_after included, yet no wait is named: the
    // status code decides the text.
    QTest::newRow("500") << QLocale(QLocale::English) << 500
                         << "Couldn't sign out your other devices — you're still signed in. Please try again.";
  }
  void logoutAllRefused() {
    QFETCH(QLocale, locale);
    QFETCH(int, statusCode);
    QFETCH(QString, toast);
    ScreenFixture app({.locale = locale});
    // Off shift, the all-devices confirmation is the only question, so a single answer carries the
    // flow to its request.
    prepareStatus(app, Status::notOnShift);
    const QString before = app.location();
    app.standIn->queueReplies(
        "POST", QStringLiteral("/auth/logout-all"),
        {Reply::json({{"error", {{"code", "TOO_MANY"}, {"message", "no"}}}, {"retry_after", 90}}, statusCode)});
    const std::shared_ptr<bool> done = startLogout(app, true);
    answerDialog(app, QStringLiteral("logout-all-confirm-dialog"), QStringLiteral("logout-all-confirm"));
    QTRY_VERIFY(*done);
    QCOMPARE(toastText(app), toast);
    QCOMPARE(app.container->read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(app.location(), before);
  }
};

CORVEL_TEST(LogoutFlowTest);

#include "tst_logout_flow.moc"
