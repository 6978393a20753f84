#include "app/auth/session_state.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/features/support/support_socket.h"
#include "app/services/open_web_socket.h"
#include "devservice/routes.h"
#include "platform/async/completer.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>

using namespace corvel;
using corvel::devservice::Handshake;
using corvel::devservice::Request;
using corvel::devservice::ServerSocket;
using corvel::test::StandIn;
using namespace std::chrono_literals;

// Needed at global scope before the stop-code table uses the refresh result as a column.
Q_DECLARE_METATYPE(corvel::RefreshResult)

namespace {

const QString supportInbox = QStringLiteral("inbox-demo");
const QString supportPath = QStringLiteral("/ws/support/inbox-demo");
const QString supportPattern = QStringLiteral("/ws/support/:id");

// What the socket's session answers, scripted per test, and what the socket did with it.
struct SupportScript {
  QString token;
  // The answer to needsRefresh: true makes the socket refresh before it opens.
  bool expiring = false;
  bool stop = false;
  // When set, a refresh stays pending until the test completes it, which leaves room to act in the
  // middle.
  std::optional<platform::Completer<>> holdRefresh;
  // Used up from the front, one for each refresh.
  QList<RefreshResult> refreshAnswers;  // then success
  int authLost = 0;
  // "refresh", "open <url>", "event <type>".
  QStringList log;

  // Counts whole entries only, so an "open" entry needs its full address to match.
  int count(const QString& entry) const { return static_cast<int>(log.count(entry)); }
};

// An empty token comes back as an optional that holds an empty text, not as an empty optional; the
// idle test relies on the socket opening nothing for it.
QCoro::Task<std::optional<QString>> supportScriptedToken(std::shared_ptr<SupportScript> script) {
  const QString token = script->token;
  co_return token;
}

QCoro::Task<RefreshResult> supportScriptedRefresh(std::shared_ptr<SupportScript> script) {
  // Logged before any waiting, so a test can see that the refresh has begun while it is still
  // held.
  script->log << QStringLiteral("refresh");
  if (script->holdRefresh) {
    // The copy lives in the coroutine's frame, so the wait does not depend on the script's member
    // staying set.
    const platform::Completer<> hold = *script->holdRefresh;
    co_await hold.wait();
  }
  co_return script->refreshAnswers.isEmpty() ? RefreshResult::success : script->refreshAnswers.takeFirst();
}

QCoro::Task<bool> supportScriptedExpiry(std::shared_ptr<SupportScript> script) { co_return script->expiring; }

// A support socket on the stand-in, with a scripted session and virtual time.
struct SupportRig {
  explicit SupportRig(QString token) {
    script->token = std::move(token);
    // The callbacks hold the script itself and not the rig, so a refresh that ends after the rig
    // is gone still has valid data.
    const std::shared_ptr<SupportScript> s = script;
    // The handshake limit runs on a clock of its own: the socket's scheduler holds only its
    // reconnect timer.
    WebSocketOptions options;
    options.scheduler = &handshakeClock;
    socket = std::make_unique<SupportSocket>(SupportSocketParts{
        .readToken = [s] { return supportScriptedToken(s); },
        .refreshToken = [s] { return supportScriptedRefresh(s); },
        .needsRefresh = [s] { return supportScriptedExpiry(s); },
        .onAuthLost = [s] { ++s->authLost; },
        .opener =
            [s, options](const QUrl& url, const std::optional<QString>& token) {
              // Logged before the attempt, so refused handshakes count as opens too. The encoded
              // form keeps an escaped slash visible.
              s->log << QStringLiteral("open ") + url.toString(QUrl::FullyEncoded);
              return openWebSocket(url, token, options);
            },
        .shouldStop = [s] { return s->stop; },
        .scheduler = &scheduler,
    });
    QObject::connect(socket.get(), &SupportSocket::supportEvents, socket.get(),
                     [s](SupportEvent event) { s->log << QStringLiteral("event ") + valueName(event); });
  }

  int count(const QString& entry) const { return script->count(entry); }
  // The space after the word matters: "event reopened" contains "open" but must not count as an
  // attempt.
  int opens() const { return static_cast<int>(script->log.filter(QStringLiteral("open ")).size()); }

  std::shared_ptr<SupportScript> script = std::make_shared<SupportScript>();
  // Holds only the reconnect timer, so pendingTimers() is 1 during a pause and 0 otherwise.
  platform::VirtualScheduler scheduler;
  platform::VirtualScheduler handshakeClock;
  // Declared last and so destroyed first, while the schedulers it points to still exist.
  std::unique_ptr<SupportSocket> socket;
};

const QString supportRefresh = QStringLiteral("refresh");

void useSupportStandIn(StandIn& standIn) {
  AppSettings settings;
  settings.apiBaseUrl = standIn.apiBaseUrl();
  settings.wsBaseUrl = standIn.wsBaseUrl();
  configureBaseUrls(settings);
}

}  // namespace

class SupportSocketTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    test::trustTestCa();
    standIn_ = std::make_unique<StandIn>();
    useSupportStandIn(*standIn_);
  }

  void init() {
    // The server notices a closed client only through the event loop. Without this wait a test
    // could pick up its predecessor's socket.
    QTRY_VERIFY(service().sockets().isEmpty());
    devservice::addSocketRoutes(service());
    service().clearRequests();
  }

  // No address the stand-in saw holds a token: it travels in the Authorization header.
  void cleanup() {
    for (const Request& request : service().requests()) {
      QVERIFY2(!request.path.contains(QLatin1String("token"), Qt::CaseInsensitive), qPrintable(request.path));
      QVERIFY2(!request.query.toString().contains(QLatin1String("token"), Qt::CaseInsensitive),
               qPrintable(request.query.toString()));
    }
  }

  void cleanupTestCase() { standIn_.reset(); }

  void opensWithTheBearerHeaderAndPassesTheEvents() {
    SupportRig rig(standIn_->issueToken());
    rig.socket->bindSupportSocket(supportInbox);
    ServerSocket* server = standIn_->waitForSocket(supportPath);
    QVERIFY(server);
    // The log holds nothing but the open: a token that is not expiring is used without a refresh.
    QCOMPARE(rig.script->log, QStringList{QStringLiteral("open ") + standIn_->wsBaseUrl() + supportPath});
    QCOMPARE(server->request().header("Authorization"), QByteArray("Bearer ") + rig.script->token.toUtf8());
    QVERIFY(server->request().query.isEmpty());
    QTRY_VERIFY(!rig.socket->isConnecting());

    server->sendText(QStringLiteral("not json"));
    server->sendJson({{"type", "support.typing"}});
    server->sendJson({{"type", "support.resolved"}});
    server->sendJson({{"type", "support.message"}});
    // Frames arrive in order, so once the last one is seen the three before it have been handled
    // and the list below is final. The unreadable frame and the unknown type leave no event and do
    // not end the connection.
    QTRY_COMPARE(rig.count(QStringLiteral("event message")), 1);
    QCOMPARE(rig.script->log.filter(QStringLiteral("event ")),
             (QStringList{QStringLiteral("event resolved"), QStringLiteral("event message")}));
  }

  void theInboxIdIsOnePathSegment() {
    service().socketRoute(supportPattern, [](const Request&) { return Handshake::accept(); });
    SupportRig rig(standIn_->issueToken());
    // Unescaped, the slash would split the id into two segments, and the address would no longer
    // match the route. The path keeps %2F and the parameter is decoded back to a/b.
    rig.socket->bindSupportSocket(QStringLiteral("a/b"));
    ServerSocket* server = standIn_->waitForSocket();
    QVERIFY(server);
    QCOMPARE(server->request().path, QStringLiteral("/ws/support/a%2Fb"));
    QCOMPARE(server->request().param(QStringLiteral("id")), QStringLiteral("a/b"));
    QCOMPARE(server->request().header("Authorization"), QByteArray("Bearer ") + rig.script->token.toUtf8());
  }

  // A refused token is refreshed and tried again at once, twice in a row; then the pause takes
  // over: 1 s, then 2 s.
  void refusedHandshakesRefreshTwiceThenBackOff_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("401") << 401 << 2;
    QTest::newRow("403") << 403 << 2;
    QTest::newRow("500") << 500 << 0;
  }
  void refusedHandshakesRefreshTwiceThenBackOff() {
    QFETCH(int, status);
    QFETCH(int, refreshes);
    service().socketRoute(supportPattern, [status](const Request&) { return Handshake::refuse(status); });
    SupportRig rig(standIn_->issueToken());
    rig.socket->bindSupportSocket(supportInbox);
    // The first try and one after each refresh: three for 401 and 403, one for 500, which a new
    // token would not help.
    const int attempts = refreshes + 1;
    // A pending timer marks the end of the immediate retries. Virtual time stands still until the
    // test advances it, so the pause cannot run out early.
    QTRY_COMPARE(rig.scheduler.pendingTimers(), 1);
    QCOMPARE(service().requestsTo("GET", supportPath).size(), attempts);
    QCOMPARE(rig.count(supportRefresh), refreshes);

    // One millisecond short of the pause nothing may open; the next one must open exactly one
    // more.
    rig.scheduler.advance(1s - 1ms);
    QCOMPARE(rig.opens(), attempts);
    rig.scheduler.advance(1ms);
    QCOMPARE(rig.opens(), attempts + 1);
    QTRY_COMPARE(rig.scheduler.pendingTimers(), 1);
    rig.scheduler.advance(2s - 1ms);
    QCOMPARE(rig.opens(), attempts + 1);
    rig.scheduler.advance(1ms);
    QCOMPARE(rig.opens(), attempts + 2);
    // Refusals after the first pause start no new refresh rounds, since no handshake has completed
    // in between.
    QCOMPARE(rig.count(supportRefresh), refreshes);
    QCOMPARE(rig.script->authLost, 0);
  }

  // A socket that opened and is then closed with 4001 refreshes every time: the completed
  // handshake sets the rounds back.
  void tokenExpiredCloseRefreshesEveryTime() {
    SupportRig rig(standIn_->issueToken());
    rig.socket->bindSupportSocket(supportInbox);
    // The server may delete a socket once it is closed; the guarded pointer then turns null
    // instead of dangling.
    QPointer<ServerSocket> server;
    for (int round = 1; round <= 3; ++round) {
      server = newSocketAfter(server);
      QVERIFY(server);
      // Waits until the client has seen the handshake complete and set its rounds back. Closing
      // sooner could count against the earlier rounds, and the third one would exceed the two
      // allowed in a row.
      QTRY_COMPARE(rig.socket->refreshRetries(), 0);
      server->close(4001, QStringLiteral("token expired"));
      QTRY_COMPARE(rig.count(supportRefresh), round);
    }
    // The third close also leads straight to a new socket, with no pause scheduled and the backoff
    // still at its first step.
    QVERIFY(newSocketAfter(server));
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    QCOMPARE(rig.socket->backoffSeconds(), 1);
  }

  void stopCodeKeepsItClosed_data() {
    QTest::addColumn<RefreshResult>("answer");
    QTest::addColumn<int>("authLost");
    QTest::newRow("refresh succeeds") << RefreshResult::success << 0;
    QTest::newRow("refresh fails for now") << RefreshResult::transient << 0;
    QTest::newRow("token rejected") << RefreshResult::invalidToken << 1;
  }
  void stopCodeKeepsItClosed() {
    QFETCH(RefreshResult, answer);
    QFETCH(int, authLost);
    SupportRig rig(standIn_->issueToken());
    // The socket still refreshes once after the stop code. Whatever the answer, it stays closed,
    // and only a rejected token reports the session as lost.
    rig.script->refreshAnswers = {answer};
    rig.socket->bindSupportSocket(supportInbox);
    ServerSocket* server = standIn_->waitForSocket(supportPath);
    QVERIFY(server);
    server->close(4003, QStringLiteral("forbidden"));
    QTRY_COMPARE(rig.count(supportRefresh), 1);
    QTRY_COMPARE(rig.script->authLost, authLost);
    QVERIFY(rig.socket->isStoppedByServer());
    QVERIFY(!rig.socket->hasChannel());
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    // Twice the longest pause, so even a capped reconnect would have shown up.
    rig.scheduler.advance(60s);
    QCOMPARE(rig.opens(), 1);

    // Binding the same conversation again changes nothing; reconnecting by hand does.
    rig.socket->bindSupportSocket(supportInbox);
    QCOMPARE(rig.opens(), 1);
    rig.socket->reconnectSupportSocketNow();
    QTRY_COMPARE(rig.opens(), 2);
    QVERIFY(!rig.socket->isStoppedByServer());
  }

  // 1, 2, 4, 8, 16, 30, 30 seconds; a frame brings the pause back to 1.
  void backoffIsCappedAtThirtyAndAFrameResetsIt() {
    service().socketRoute(supportPattern, [](const Request&) { return Handshake::refuse(503); });
    SupportRig rig(standIn_->issueToken());
    rig.socket->bindSupportSocket(supportInbox);
    QTRY_COMPARE(rig.scheduler.pendingTimers(), 1);
    int attempt = 1;
    for (const int delay : {1, 2, 4, 8, 16, 30, 30}) {
      // The value is the pause after the pending one: it reads 2 while the 1 s timer runs, and 30
      // while the 16 s timer runs, as 32 is capped.
      QCOMPARE(rig.socket->backoffSeconds(), std::min(2 * delay, 30));
      rig.scheduler.advance(std::chrono::seconds(delay) - 1ms);
      QCOMPARE(rig.opens(), attempt);
      rig.scheduler.advance(1ms);
      QCOMPARE(rig.opens(), ++attempt);
      QTRY_COMPARE(rig.scheduler.pendingTimers(), 1);
    }
    // The handshake is accepted from here on. The loop left one 30 s timer pending, and that timer
    // makes the connection.
    devservice::addSocketRoutes(service());
    rig.scheduler.advance(30s);
    ServerSocket* server = standIn_->waitForSocket(supportPath);
    QVERIFY(server);
    server->sendJson({{"type", "support.reopened"}});
    QTRY_COMPARE(rig.count(QStringLiteral("event reopened")), 1);
    QCOMPARE(rig.socket->backoffSeconds(), 1);
  }

  // Without a token, or while the password must change, nothing opens and nothing is scheduled.
  void staysIdleWithoutTokenOrWhenStopped_data() {
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<bool>("stop");
    QTest::newRow("no token") << false << false;
    QTest::newRow("should stop") << true << true;
  }
  void staysIdleWithoutTokenOrWhenStopped() {
    QFETCH(bool, withToken);
    QFETCH(bool, stop);
    SupportRig rig(withToken ? standIn_->issueToken() : QString());
    rig.script->stop = stop;
    rig.socket->bindSupportSocket(supportInbox);
    QTRY_VERIFY(!rig.socket->isConnecting());
    // There is no event to wait for, so the loop gets twenty turns in which a late open would
    // appear.
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    QCOMPARE(rig.opens(), 0);
    QVERIFY(!rig.socket->hasChannel());
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    QVERIFY(service().requestsTo("GET", supportPath).isEmpty());
  }

  // The same conversation again: nothing; another one: the old channel closes and the new one
  // connects at once, the pause back at 1.
  void bindingTwiceKeepsOneSocketAndAnotherInboxReconnects() {
    service().socketRoute(supportPattern, [](const Request&) { return Handshake::accept(); });
    SupportRig rig(standIn_->issueToken());
    rig.socket->bindSupportSocket(supportInbox);
    QPointer<ServerSocket> first = standIn_->waitForSocket(supportPath);
    QVERIFY(first);
    rig.socket->bindSupportSocket(supportInbox);
    QCOMPARE(rig.opens(), 1);

    first->close(1000);
    QTRY_COMPARE(rig.scheduler.pendingTimers(), 1);
    // The first close scheduled the 1 s pause and moved the next one to 2 s, so the 1 expected
    // further down shows a real reset.
    QCOMPARE(rig.socket->backoffSeconds(), 2);
    rig.socket->bindSupportSocket(QStringLiteral("inbox-other"));
    // The old timer has to go with the old inbox; left running, it would open another channel
    // beside the new one.
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    ServerSocket* other = standIn_->waitForSocket(QStringLiteral("/ws/support/inbox-other"));
    QVERIFY(other);
    QCOMPARE(rig.opens(), 2);
    QCOMPARE(rig.socket->backoffSeconds(), 1);
    QCOMPARE(rig.socket->inboxId(), std::optional(QStringLiteral("inbox-other")));
  }

  // Disposed while the token refreshes: the refresh's end does nothing.
  void disposeDuringARefreshEndsEverything() {
    SupportRig rig(standIn_->issueToken());
    // Makes the binding refresh before it opens anything, so the socket is disposed in the middle
    // of that refresh.
    rig.script->expiring = true;
    rig.script->holdRefresh.emplace();
    // This answer would normally report the session as lost, so a socket that still listened after
    // its disposal would show in authLost.
    rig.script->refreshAnswers = {RefreshResult::invalidToken};
    rig.socket->bindSupportSocket(supportInbox);
    QTRY_COMPARE(rig.count(supportRefresh), 1);
    rig.socket->disposeSupportSocket();
    // Binding and reconnecting after the disposal must be ignored as well: neither may open a
    // channel or start a second refresh.
    rig.socket->bindSupportSocket(supportInbox);
    rig.socket->reconnectSupportSocketNow();
    rig.script->holdRefresh->setValue();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    QCOMPARE(rig.script->authLost, 0);
    QCOMPARE(rig.opens(), 0);
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
    QCOMPARE(rig.count(supportRefresh), 1);
  }

 private:
  devservice::DevService& service() { return standIn_->service(); }

  // The newest open support socket once it is another than previous; null after the time-out.
  ServerSocket* newSocketAfter(const QPointer<ServerSocket>& previous) {
    // Gives null while the newest socket is still the previous one. If that one has been deleted,
    // its pointer is null and any open socket counts as new.
    const auto newest = [&]() -> ServerSocket* {
      const QList<ServerSocket*> open = service().sockets(supportPath);
      return open.isEmpty() || open.last() == previous.data() ? nullptr : open.last();
    };
    (void)QTest::qWaitFor([&] { return newest() != nullptr; });
    // Looks again instead of using the wait's result, so a time-out simply gives null.
    return newest();
  }

  std::unique_ptr<StandIn> standIn_;
};

// The factory's sockets on the session: idle until bound, stopped only by a pending password
// change (the terms do not keep the conversation away).
class SupportSocketFactoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  void theFactorysSocketsStopOnlyForAPasswordChange_data() {
    QTest::addColumn<bool>("mustChangePassword");
    QTest::addColumn<bool>("termsRequired");
    QTest::addColumn<bool>("opens");
    QTest::newRow("signed in") << false << false << true;
    QTest::newRow("terms pending") << false << true << true;
    QTest::newRow("password must change") << true << false << false;
  }
  void theFactorysSocketsStopOnlyForAPasswordChange() {
    QFETCH(bool, mustChangePassword);
    QFETCH(bool, termsRequired);
    QFETCH(bool, opens);
    test::SignedInStandIn fx;
    useSupportStandIn(fx.standIn);
    (*fx).notifier(mustChangePasswordProvider).set(mustChangePassword);
    (*fx).notifier(termsRequiredProvider).set(termsRequired);
    // The provider gives a factory, and the second call makes the socket, which the test then
    // owns.
    const std::unique_ptr<SupportSocket> socket = (*fx).read(supportSocketFactoryProvider)();
    QVERIFY(!socket->inboxId());
    QVERIFY(!socket->hasChannel());
    socket->bindSupportSocket(supportInbox);
    if (opens) {
      // The terms row must get here too: pending terms do not block the socket.
      ServerSocket* server = fx.standIn.waitForSocket(supportPath);
      QVERIFY(server);
      QVERIFY(server->request().header("Authorization").startsWith("Bearer "));
    } else {
      QTRY_VERIFY(!socket->isConnecting());
      for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
      QVERIFY(!socket->hasChannel());
      QVERIFY(fx.service().requestsTo("GET", supportPath).isEmpty());
    }
    socket->disposeSupportSocket();
  }
};

CORVEL_TEST(SupportSocketTest);
CORVEL_TEST(SupportSocketFactoryTest);

#include "tst_support_socket.moc"
