#include "app/services/open_web_socket.h"
#include "app/services/reconnecting_socket.h"
#include "devservice/routes.h"
#include "platform/async/completer.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>

using namespace corvel;
using corvel::devservice::ServerSocket;
using namespace std::chrono_literals;

namespace {

// What the owner of the skeleton answers, scripted per test, and what the skeleton told it.
struct OwnerScript {
  bool running = true;
  QList<RefreshResult> refreshAnswers;  // then success
  std::optional<platform::Completer<>> holdRefresh;
  // "connect", "refresh", "opened", "text <frame>", "binary", "waiting", "stopped", "rejected".
  QStringList log;
};

QCoro::Task<RefreshResult> ownerRefresh(std::shared_ptr<OwnerScript> script) {
  script->log << QStringLiteral("refresh");
  if (script->holdRefresh) {
    const platform::Completer<> hold = *script->holdRefresh;
    co_await hold.wait();
  }
  co_return script->refreshAnswers.isEmpty() ? RefreshResult::success : script->refreshAnswers.takeFirst();
}

ReconnectPolicy testPolicy(std::chrono::seconds limit = 30s, bool refreshAfterStop = true) {
  return ReconnectPolicy{
      .pause = [limit](int n) { return doublingPause(n, limit); },
      .maxRefreshRounds = 2,
      .actionFor = tokenRefreshingEndAction,
      .logFailure = {},
      .framesReset = true,
      .refreshAfterStop = refreshAfterStop,
      .tag = QStringLiteral("[test-ws] "),
  };
}

// The skeleton with a scripted owner on virtual time. Its connect starts a new attempt, as every
// socket's does.
struct SkeletonRig {
  explicit SkeletonRig(ReconnectPolicy policy = testPolicy()) {
    const std::shared_ptr<OwnerScript> s = script;
    socket = std::make_unique<ReconnectingSocket>(
        std::move(policy),
        SocketHooks{
            .running = [s] { return s->running; },
            .connect =
                [this, s] {
                  s->log << QStringLiteral("connect");
                  attempt = socket->newAttempt();
                },
            .refreshToken = [s] { return ownerRefresh(s); },
            .opened = [s] { s->log << QStringLiteral("opened"); },
            .text = [s](const QString& text) { s->log << QStringLiteral("text ") + text; },
            .binary = [s] { s->log << QStringLiteral("binary"); },
            .waiting = [s] { s->log << QStringLiteral("waiting"); },
            .serverStopped = [s] { s->log << QStringLiteral("stopped"); },
            .refreshRejected = [s] { s->log << QStringLiteral("rejected"); },
        },
        &scheduler);
    attempt = socket->newAttempt();
  }

  // The current attempt ends with a close of `code` (none: a close without one).
  void endWith(std::optional<int> code) { socket->channelEnded(attempt, nullptr, code); }
  QStringList& log() { return script->log; }
  int count(const QString& entry) const { return static_cast<int>(script->log.count(entry)); }

  std::shared_ptr<OwnerScript> script = std::make_shared<OwnerScript>();
  platform::VirtualScheduler scheduler;
  std::unique_ptr<ReconnectingSocket> socket;
  qint64 attempt = 0;
};

const QString connectEntry = QStringLiteral("connect");
const QString refreshEntry = QStringLiteral("refresh");
const QString waitingEntry = QStringLiteral("waiting");
const QString rejectedEntry = QStringLiteral("rejected");
const QString stoppedEntry = QStringLiteral("stopped");

}  // namespace

class ReconnectingSocketTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each end in a row waits twice as long, up to the policy's limit; the rounds' reset brings it
  // back to the first pause.
  void backoffGrowsToItsLimitAndResets_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("pauses");
    QTest::newRow("to 30 s") << 30 << QList<int>{1, 2, 4, 8, 16, 30, 30};
    QTest::newRow("to 60 s") << 60 << QList<int>{1, 2, 4, 8, 16, 32, 60, 60};
  }
  void backoffGrowsToItsLimitAndResets() {
    QFETCH(int, limit);
    QFETCH(QList<int>, pauses);
    SkeletonRig rig(testPolicy(std::chrono::seconds(limit)));
    int connects = 0;
    for (const int pause : pauses) {
      QVERIFY(rig.socket->nextPause() == std::chrono::seconds(pause));
      rig.endWith(1006);
      QCOMPARE(rig.log().last(), waitingEntry);
      rig.scheduler.advance(std::chrono::seconds(pause) - 1ms);
      QCOMPARE(rig.count(connectEntry), connects);
      rig.scheduler.advance(1ms);
      QCOMPARE(rig.count(connectEntry), ++connects);
    }
    QCOMPARE(rig.count(refreshEntry), 0);

    rig.socket->resetRounds();
    QCOMPARE(rig.socket->reconnectsInARow(), 0);
    rig.endWith(std::nullopt);
    rig.scheduler.advance(1s);
    QCOMPARE(rig.count(connectEntry), connects + 1);
  }

  // An end that is not the current attempt's first does nothing: an older attempt's, one already
  // handled, one while the socket does not run.
  void staleEndsAreDropped_data() {
    QTest::addColumn<QString>("stale");
    QTest::newRow("older attempt") << "older";
    QTest::newRow("handled already") << "twice";
    QTest::newRow("not running") << "stopped";
    QTest::newRow("after stop") << "stop";
  }
  void staleEndsAreDropped() {
    QFETCH(QString, stale);
    SkeletonRig rig;
    const qint64 first = rig.attempt;
    if (stale == QLatin1String("older")) {
      rig.attempt = rig.socket->newAttempt();
    } else if (stale == QLatin1String("twice")) {
      rig.endWith(1006);
      rig.log().clear();
    } else if (stale == QLatin1String("stopped")) {
      rig.script->running = false;
    } else {
      rig.socket->stop();
    }
    for (const std::optional<int> code : {std::optional<int>(1006), std::optional<int>(4001), std::optional<int>(4003)}) {
      rig.socket->channelEnded(first, nullptr, code);
    }
    QCoreApplication::processEvents();
    QCOMPARE(rig.log(), QStringList{});
    QCOMPARE(rig.scheduler.pendingTimers(), stale == QLatin1String("twice") ? 1 : 0);
    QCOMPARE(rig.socket->refreshRounds(), 0);
  }

  // A refresh's answer for an attempt that is no longer current does nothing.
  void aStaleRefreshAnswerIsDropped_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("answerValue");
    QTest::newRow("newer attempt, refreshed") << "newer" << int(RefreshResult::success);
    QTest::newRow("newer attempt, rejected") << "newer" << int(RefreshResult::invalidToken);
    QTest::newRow("stopped, rejected") << "stop" << int(RefreshResult::invalidToken);
    QTest::newRow("not running, for now") << "idle" << int(RefreshResult::transient);
    QTest::newRow("gone, rejected") << "gone" << int(RefreshResult::invalidToken);
  }
  void aStaleRefreshAnswerIsDropped() {
    QFETCH(QString, meanwhile);
    QFETCH(int, answerValue);
    const auto answer = static_cast<RefreshResult>(answerValue);
    SkeletonRig rig;
    rig.script->holdRefresh.emplace();
    rig.script->refreshAnswers = {answer};
    rig.endWith(tokenExpiredCloseCode);
    QCOMPARE(rig.log(), QStringList{refreshEntry});
    if (meanwhile == QLatin1String("newer")) {
      (void)rig.socket->newAttempt();
    } else if (meanwhile == QLatin1String("stop")) {
      rig.socket->stop();
    } else if (meanwhile == QLatin1String("idle")) {
      rig.script->running = false;
    } else {
      rig.socket.reset();
    }
    rig.script->holdRefresh->setValue();
    QCoreApplication::processEvents();
    QCOMPARE(rig.log(), QStringList{refreshEntry});
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
  }

  // Close code 4001 refreshes the token; what the refresh gives decides the rest.
  void tokenExpiredRefreshesThenReconnects_data() {
    QTest::addColumn<int>("answerValue");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("timers");
    QTest::newRow("refreshed: at once") << int(RefreshResult::success) << QStringList{refreshEntry, connectEntry} << 0;
    QTest::newRow("failed for now: after the pause")
        << int(RefreshResult::transient) << QStringList{refreshEntry, waitingEntry} << 1;
    QTest::newRow("rejected: stops") << int(RefreshResult::invalidToken) << QStringList{refreshEntry, rejectedEntry} << 0;
  }
  void tokenExpiredRefreshesThenReconnects() {
    QFETCH(int, answerValue);
    const auto answer = static_cast<RefreshResult>(answerValue);
    QFETCH(QStringList, log);
    QFETCH(int, timers);
    SkeletonRig rig;
    rig.script->refreshAnswers = {answer};
    const qint64 ended = rig.attempt;
    rig.endWith(tokenExpiredCloseCode);
    QTRY_COMPARE(rig.log(), log);
    QCOMPARE(rig.scheduler.pendingTimers(), timers);
    QCOMPARE(rig.socket->refreshRounds(), 1);
    if (answer == RefreshResult::invalidToken) {
      // Stopped: the attempt is stale, and a late end of it does nothing.
      QVERIFY(!rig.socket->isCurrent(ended));
      rig.socket->channelEnded(ended, nullptr, 1006);
      QCOMPARE(rig.log(), log);
      QCOMPARE(rig.scheduler.pendingTimers(), 0);
    }
  }

  // Refresh rounds in a row beyond the policy's become plain reconnects until the rounds reset.
  void refreshRoundsFallBackToThePause() {
    SkeletonRig rig;
    rig.endWith(tokenExpiredCloseCode);
    QTRY_COMPARE(rig.log(), (QStringList{refreshEntry, connectEntry}));
    rig.endWith(tokenExpiredCloseCode);
    QTRY_COMPARE(rig.count(connectEntry), 2);
    rig.endWith(tokenExpiredCloseCode);
    QCOMPARE(rig.log().last(), waitingEntry);
    QCOMPARE(rig.count(refreshEntry), 2);
    QCOMPARE(rig.scheduler.pendingTimers(), 1);

    rig.socket->resetRounds();
    rig.scheduler.advance(1s);
    rig.endWith(tokenExpiredCloseCode);
    QTRY_COMPARE(rig.count(refreshEntry), 3);
  }

  // The server's stop closes and cancels; by the policy the token is checked once, and a rejected
  // one is reported. It never reconnects by itself.
  void serverStopStaysStopped_data() {
    QTest::addColumn<bool>("refreshAfterStop");
    QTest::addColumn<int>("answerValue");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("token still good") << true << int(RefreshResult::success) << QStringList{stoppedEntry, refreshEntry};
    QTest::newRow("token rejected") << true << int(RefreshResult::invalidToken)
                                    << QStringList{stoppedEntry, refreshEntry, rejectedEntry};
    QTest::newRow("no token check") << false << int(RefreshResult::invalidToken) << QStringList{stoppedEntry};
  }
  void serverStopStaysStopped() {
    QFETCH(bool, refreshAfterStop);
    QFETCH(int, answerValue);
    const auto answer = static_cast<RefreshResult>(answerValue);
    QFETCH(QStringList, log);
    SkeletonRig rig(testPolicy(30s, refreshAfterStop));
    rig.script->refreshAnswers = {answer};
    rig.endWith(1006);
    rig.log().clear();
    // A reconnect waits when the server stops the next attempt.
    rig.attempt = rig.socket->newAttempt();
    rig.endWith(forbiddenCloseCode);
    QTRY_COMPARE(rig.log(), log);
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    rig.scheduler.advance(10min);
    QCOMPARE(rig.log(), log);
  }

  // A sign-out stops the skeleton: the pending reconnect is cancelled, the channel closes, and no
  // end of its attempts acts.
  void signOutStops() {
    test::trustTestCa();
    test::StandIn standIn;
    devservice::addSocketRoutes(standIn.service());
    SkeletonRig rig;
    const QString path = QStringLiteral("/ws/store-demo");
    rig.socket->adopt(rig.attempt, openWebSocket(standIn.wsUrl(path), standIn.issueToken()));
    QPointer<ServerSocket> server = standIn.waitForSocket(path);
    QVERIFY(server);
    QTRY_VERIFY(rig.socket->isOpen());
    const qint64 open = rig.attempt;
    rig.socket->scheduleReconnect();
    QCOMPARE(rig.scheduler.pendingTimers(), 1);
    rig.log().clear();

    rig.socket->stop();
    QVERIFY(!rig.socket->hasChannel());
    QVERIFY(!rig.socket->isOpen());
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    QTRY_VERIFY(standIn.service().sockets(path).isEmpty());
    rig.socket->channelEnded(open, nullptr, tokenExpiredCloseCode);
    rig.scheduler.advance(10min);
    QCoreApplication::processEvents();
    QCOMPARE(rig.log(), QStringList{});
  }

  // An adopted channel: its handshake resets the rounds, its frames reach the owner, and its close
  // with 4001 refreshes and connects again.
  void anAdoptedChannelRunsThroughThePolicy() {
    test::trustTestCa();
    test::StandIn standIn;
    devservice::addSocketRoutes(standIn.service());
    SkeletonRig rig;
    rig.endWith(1006);
    rig.scheduler.advance(1s);
    rig.endWith(1006);
    QCOMPARE(rig.socket->reconnectsInARow(), 2);
    rig.log().clear();
    // As a socket's connect does: a new attempt, no reconnect waiting.
    rig.attempt = rig.socket->newAttempt();
    rig.socket->cancelReconnect();

    const QString path = QStringLiteral("/ws/store-demo");
    rig.socket->adopt(rig.attempt, openWebSocket(standIn.wsUrl(path), standIn.issueToken()));
    ServerSocket* server = standIn.waitForSocket(path);
    QVERIFY(server);
    QTRY_COMPARE(rig.log(), QStringList{QStringLiteral("opened")});
    QVERIFY(rig.socket->isOpen());
    QCOMPARE(rig.socket->reconnectsInARow(), 0);

    server->sendText(QStringLiteral("hello"));
    QTRY_COMPARE(rig.log().last(), QStringLiteral("text hello"));
    server->close(tokenExpiredCloseCode, QStringLiteral("token expired"));
    QTRY_COMPARE(rig.log().last(), connectEntry);
    QCOMPARE(rig.log().mid(2), (QStringList{refreshEntry, connectEntry}));
    QVERIFY(!rig.socket->hasChannel());
    QVERIFY(!rig.socket->isOpen());
  }
};

CORVEL_TEST(ReconnectingSocketTest);

#include "tst_reconnecting_socket.moc"
