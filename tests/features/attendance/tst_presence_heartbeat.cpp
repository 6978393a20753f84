#include "app/auth/auth_providers.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/presence_heartbeat.h"
#include "platform/async/completer.h"
#include "platform/async/uncaught_error.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel;
using corvel::test::runTask;
using corvel::test::SignedInStandIn;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using namespace std::chrono_literals;

namespace presence_test {

// How the fake sender answers.
enum class Answer { accepted, notClockedIn, otherConflict, serverError, noConnection, somethingElse };

HttpError replyError(int status, const char* code) {
  platform::http::HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = QStringLiteral("/attendance/presence");
  platform::http::HttpResponse response;
  response.status = status;
  response.body = {{"error", {{"code", code}, {"message", "no"}}}};
  response.request = request;
  return HttpError(HttpErrorType::badReply, request, QStringLiteral("status %1").arg(status), response);
}

struct FakeSender {
  Answer answer = Answer::accepted;
  int calls = 0;
  std::optional<platform::Completer<bool>> hold;  // the send waits for it
};

QCoro::Task<> fakeSend(std::shared_ptr<FakeSender> sender) {
  ++sender->calls;
  if (sender->hold) (void)co_await sender->hold->wait();
  switch (sender->answer) {
    case Answer::accepted: co_return;
    case Answer::notClockedIn: throw replyError(409, "ATTENDANCE_NOT_CLOCKED_IN");
    case Answer::otherConflict: throw replyError(409, "ATTENDANCE_STILL_IN_SHIFT");
    case Answer::serverError: throw replyError(500, "INTERNAL");
    case Answer::noConnection:
      throw HttpError(HttpErrorType::connectionError, {}, QStringLiteral("connection refused"));
    case Answer::somethingElse: throw std::logic_error("sender broke");
  }
}

// The heartbeat of a container signed in on the stand-in, on virtual time, with the sending and the
// application's state in the test's hands.
struct PresenceRig {
  explicit PresenceRig(bool fakeSending = true)
      : sender(std::make_shared<FakeSender>()),
        lifecycle(std::make_shared<std::optional<Qt::ApplicationState>>(Qt::ApplicationActive)),
        fx(overrides(fakeSending)) {}

  std::vector<platform::Override> overrides(bool fakeSending) {
    std::vector<platform::Override> list{
        sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&time)),
        deviceClockProvider.overrideWithValue(static_cast<const platform::Clock*>(&time)),
        lifecycleStateReaderProvider.overrideWithValue(LifecycleStateReader([state = lifecycle] { return *state; }))};
    if (fakeSending) {
      list.push_back(presenceSenderProvider.overrideWithValue(PresenceSender([s = sender] { return fakeSend(s); })));
    }
    return list;
  }

  PresenceHeartbeat& heartbeat() { return fx.container->notifier(presenceHeartbeatProvider); }
  std::optional<QDateTime> lastBeat() { return fx.container->read(presenceHeartbeatProvider); }
  AttendanceStatus loadStatus() { return runTask(fx.container->future(attendanceStatusProvider)); }
  int statusLoads() { return fx.service().requestsTo("GET", QStringLiteral("/attendance/me")).size(); }
  void beat(bool resume = false) { runTask(heartbeat().beat(resume)); }
  // Closes the open record in the stand-in's data: the server takes the person as off shift.
  void endShiftOnServer() {
    for (nlohmann::json& record : fx.service().state().data()["attendance_records"]) {
      if (record.value("clock_out_at", nlohmann::json()).is_null()) record["clock_out_at"] = "2024-05-01T10:00:00Z";
    }
  }

  platform::VirtualScheduler time;
  std::shared_ptr<FakeSender> sender;
  std::shared_ptr<std::optional<Qt::ApplicationState>> lifecycle;
  SignedInStandIn fx;
};

}  // namespace presence_test

using namespace presence_test;

Q_DECLARE_METATYPE(presence_test::Answer)
Q_DECLARE_METATYPE(std::optional<Qt::ApplicationState>)

class PresenceHeartbeatTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  // Whatever the timer does, nothing goes out unless every condition holds.
  void conditions_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("onShift");
    QTest::addColumn<bool>("statusLoaded");
    QTest::addColumn<std::optional<Qt::ApplicationState>>("state");
    QTest::addColumn<int>("beats");
    const std::optional<Qt::ApplicationState> active = Qt::ApplicationActive;
    QTest::newRow("on shift, active") << true << true << true << active << 1;
    QTest::newRow("nobody signed in") << false << true << true << active << 0;
    QTest::newRow("off shift") << true << false << true << active << 0;
    QTest::newRow("status not loaded") << true << true << false << active << 0;
    QTest::newRow("window not focused") << true << true << true
                                        << std::optional<Qt::ApplicationState>(Qt::ApplicationInactive) << 0;
    QTest::newRow("hidden") << true << true << true << std::optional<Qt::ApplicationState>(Qt::ApplicationHidden) << 0;
    QTest::newRow("no state known") << true << true << true << std::optional<Qt::ApplicationState>() << 0;
  }
  void conditions() {
    QFETCH(bool, signedIn);
    QFETCH(bool, onShift);
    QFETCH(bool, statusLoaded);
    QFETCH(std::optional<Qt::ApplicationState>, state);
    QFETCH(int, beats);
    PresenceRig rig;
    if (!onShift) rig.endShiftOnServer();
    if (statusLoaded) QCOMPARE(rig.loadStatus().onShift, onShift);
    if (!signedIn) rig.fx.setCurrentStaff(std::nullopt);
    *rig.lifecycle = state;
    rig.heartbeat().start();
    rig.time.advance(5min);  // one beat at most: the first tick
    QCOMPARE(rig.sender->calls, beats);
    QCOMPARE(rig.lastBeat().has_value(), beats > 0);
    // A beat never loads the status itself.
    if (!statusLoaded) QCOMPARE(rig.statusLoads(), 0);
  }

  // The first tick sends; then the first tick at least five minutes after the last accepted beat.
  void theTimerBeatsEveryFiveMinutes() {
    PresenceRig rig;
    (void)rig.loadStatus();
    rig.heartbeat().start();
    rig.time.advance(59s);
    QCOMPARE(rig.sender->calls, 0);
    rig.time.advance(1s);
    QCOMPARE(rig.sender->calls, 1);
    QCOMPARE(rig.lastBeat(), rig.time.now());
    rig.time.advance(299s);  // the ticks at 2, 3, 4, 5 minutes: too soon
    QCOMPARE(rig.sender->calls, 1);
    rig.time.advance(61s);  // the tick at 6 minutes
    QCOMPARE(rig.sender->calls, 2);
  }

  void gaps_data() {
    QTest::addColumn<bool>("resume");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("sends");
    QTest::newRow("timer, 299 s") << false << 299 << false;
    QTest::newRow("timer, 300 s") << false << 300 << true;
    QTest::newRow("resume, 59 s") << true << 59 << false;
    QTest::newRow("resume, 60 s") << true << 60 << true;
  }
  void gaps() {
    QFETCH(bool, resume);
    QFETCH(int, seconds);
    QFETCH(bool, sends);
    PresenceRig rig;
    (void)rig.loadStatus();
    rig.beat();
    QCOMPARE(rig.sender->calls, 1);
    const QDateTime first = rig.time.now();
    rig.time.advance(std::chrono::seconds(seconds));
    rig.beat(resume);
    QCOMPARE(rig.sender->calls, sends ? 2 : 1);
    QCOMPARE(rig.lastBeat(), sends ? rig.time.now() : first);
  }

  // A failed beat: only the not-clocked-in answer clears the time and reloads the status; the
  // others keep the time, and the next tick tries again.
  void failures_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("not clocked in") << Answer::notClockedIn << true;
    QTest::newRow("another conflict") << Answer::otherConflict << false;
    QTest::newRow("server error") << Answer::serverError << false;
    QTest::newRow("no connection") << Answer::noConnection << false;
  }
  void failures() {
    QFETCH(Answer, answer);
    QFETCH(bool, cleared);
    PresenceRig rig;
    (void)rig.loadStatus();
    rig.heartbeat().start();
    rig.time.advance(60s);
    const std::optional<QDateTime> accepted = rig.lastBeat();
    QVERIFY(accepted);
    rig.sender->answer = answer;
    rig.time.advance(300s);
    QCOMPARE(rig.sender->calls, 2);
    QVERIFY(!rig.heartbeat().busy());
    QCOMPARE(rig.lastBeat(), cleared ? std::nullopt : accepted);
    QTRY_COMPARE(rig.statusLoads(), cleared ? 2 : 1);
    if (cleared) (void)rig.loadStatus();
    rig.time.advance(60s);
    QCOMPARE(rig.sender->calls, 3);
  }

  // Any other failure is no failure of the request: busy is cleared and it reaches the app's
  // handler of uncaught errors from the timer, and the caller of beat.
  void anyOtherFailureGoesOn() {
    PresenceRig rig;
    (void)rig.loadStatus();
    rig.sender->answer = Answer::somethingElse;
    QStringList tags;
    const platform::UncaughtErrorHandler previous =
        platform::setUncaughtErrorHandler([&tags](const QString& tag, std::exception_ptr) { tags.append(tag); });
    rig.heartbeat().start();
    rig.time.advance(60s);
    platform::setUncaughtErrorHandler(previous);
    QCOMPARE(tags, QStringList{QStringLiteral("[nhip-ca] ")});
    QVERIFY(!rig.heartbeat().busy());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, rig.beat());
    QVERIFY(!rig.heartbeat().busy());
    QCOMPARE(rig.sender->calls, 2);
  }

  // A beat in flight drops another one; it is not queued.
  void oneBeatAtATime() {
    PresenceRig rig;
    (void)rig.loadStatus();
    rig.sender->hold = platform::Completer<bool>();
    rig.heartbeat().start();
    rig.time.advance(60s);
    QVERIFY(rig.heartbeat().busy());
    rig.beat(true);
    QCOMPARE(rig.sender->calls, 1);
    rig.sender->hold->setValue(true);
    QTRY_VERIFY(!rig.heartbeat().busy());
    QCOMPARE(rig.sender->calls, 1);
    QVERIFY(rig.lastBeat());
  }

  // Started twice: one timer and one listener; a return to the app beats through it.
  void startTwiceAndResume() {
    PresenceRig rig;
    (void)rig.loadStatus();
    const int timers = rig.time.pendingTimers();
    rig.heartbeat().start();
    rig.heartbeat().start();
    QCOMPARE(rig.time.pendingTimers(), timers + 1);
    const QList<AppResumedSource*> listeners = rig.heartbeat().findChildren<AppResumedSource*>();
    QCOMPARE(listeners.size(), 1);
    Q_EMIT listeners[0]->resumed();
    QTRY_COMPARE(rig.sender->calls, 1);
  }

  // The real sender on the stand-in: accepted on shift; once the server has closed the shift,
  // its 409 reloads the status, which then says off shift.
  void theServerEndsTheShift() {
    PresenceRig rig(false);
    (void)rig.loadStatus();
    rig.beat();
    QCOMPARE(rig.fx.service().requestsTo("POST", QStringLiteral("/attendance/presence")).size(), 1);
    QVERIFY(rig.lastBeat());
    rig.endShiftOnServer();
    rig.time.advance(300s);
    rig.beat();
    QCOMPARE(rig.fx.service().requestsTo("POST", QStringLiteral("/attendance/presence")).size(), 2);
    QVERIFY(!rig.lastBeat());
    QVERIFY(!rig.loadStatus().onShift);
  }
};

CORVEL_TEST(PresenceHeartbeatTest);

#include "tst_presence_heartbeat.moc"
