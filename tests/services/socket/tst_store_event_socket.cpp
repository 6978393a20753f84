#include "app/auth/auth_providers.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_init.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/core/enums/enum_text.h"
#include "app/core/net/api_client_provider.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/root/root_init.h"
#include "app/root/staff_session_services.h"
#include "app/services/open_web_socket.h"
#include "app/services/store_event_socket.h"
#include "app/services/store_events.h"
#include "app/services/web_socket_frame_bounds.h"
#include "devservice/routes.h"
#include "platform/async/completer.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/event_loop_probe.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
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

// QTest keeps data columns in QVariant, so RefreshResult must be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(corvel::RefreshResult)

namespace {

// The two constants belong together: storePath is the address the service sees for storeId, and
// tests look up sockets and requests by it.
const QString storeId = QStringLiteral("store-demo");
const QString storePath = QStringLiteral("/ws/store-demo");

// What the socket's session answers, scripted per test, and what the socket did with it.
struct Script {
  QString token;
  // When set, reading the token suspends until the test calls setValue(), which opens a window
  // between "connecting" and the opening of the socket.
  std::optional<platform::Completer<>> holdToken;
  // A scripted refresh does not clear this, so every later attempt is told again that its token is
  // about to expire.
  bool expiring = false;
  bool stop = false;
  QList<RefreshResult> refreshAnswers;  // then success
  int authLost = 0;
  // "connecting", "connected", "disconnected", "refresh", "open <url>", "event <type>".
  QStringList log;

  // Matches whole entries only: "open" alone counts nothing, because those entries carry the full
  // address. The cast gives QCOMPARE an int on both sides.
  int count(const QString& entry) const { return static_cast<int>(log.count(entry)); }
};

// The pointer is taken by value on purpose: the coroutine frame then owns a share of the script
// for as long as it is suspended.
QCoro::Task<std::optional<QString>> scriptedToken(std::shared_ptr<Script> script) {
  if (script->holdToken) {
    // Awaits a copy held in the frame, so the wait does not depend on the optional staying set.
    // Completing the script's own completer still releases it.
    const platform::Completer<> hold = *script->holdToken;
    co_await hold.wait();
  }
  // Read after the wait, so a token changed during the hold is the one handed out.
  const QString token = script->token;
  co_return token;
}

// Each call uses up one scripted answer. With {transient}, the first refresh answers transient and
// the second, finding the list empty, success.
QCoro::Task<RefreshResult> scriptedRefresh(std::shared_ptr<Script> script) {
  script->log << QStringLiteral("refresh");
  co_return script->refreshAnswers.isEmpty() ? RefreshResult::success : script->refreshAnswers.takeFirst();
}

QCoro::Task<bool> scriptedExpiry(std::shared_ptr<Script> script) { co_return script->expiring; }

// A store socket on the stand-in, with a scripted session and virtual time.
struct SocketRig {
  // Wires the socket to the script. The callbacks capture the script and the options, not the rig
  // itself, so they hold no pointer to the rig as such.
  explicit SocketRig(QString token) {
    script->token = std::move(token);
    const std::shared_ptr<Script> s = script;
    WebSocketOptions options;
    // The handshake limit inside openWebSocket and the reconnect pauses of the socket share one
    // virtual clock, so a single advance() moves both.
    options.scheduler = &scheduler;
    socket = std::make_unique<StoreEventSocket>(StoreEventSocketParts{
        .readToken = [s] { return scriptedToken(s); },
        .refreshToken = [s] { return scriptedRefresh(s); },
        .needsRefresh = [s] { return scriptedExpiry(s); },
        .onAuthLost = [s] { ++s->authLost; },
        .opener =
            [s, options](const QUrl& url, const std::optional<QString>& token) {
              // Logged before the call, so the attempt shows in the log even if openWebSocket
              // throws.
              s->log << QStringLiteral("open ") + url.toString(QUrl::FullyEncoded);
              return openWebSocket(url, token, options);
            },
        .shouldStop = [s] { return s->stop; },
        .scheduler = &scheduler,
    });
    QObject::connect(socket.get(), &StoreEventSocket::eventReceived, socket.get(),
                     [s](const WsEvent& event) { s->log << QStringLiteral("event ") + valueName(event.type); });
  }

  // May be called again on a running rig; tests use that as the retry and as the replacement of an
  // open channel.
  void start() {
    const std::shared_ptr<Script> s = script;
    socket->startStoreSocket(storeId, [s](WsConnectionState state) { s->log << valueName(state); });
  }
  int count(const QString& entry) const { return script->count(entry); }

  // Initialised before the constructor body, which needs the script at once. The scheduler stands
  // before the socket so that it is destroyed after it: the socket holds a pointer to it.
  std::shared_ptr<Script> script = std::make_shared<Script>();
  platform::VirtualScheduler scheduler;
  std::unique_ptr<StoreEventSocket> socket;
};

// Spelled as valueName() writes the connection states, since the log and SessionRig's states hold
// those strings.
const QString connecting = QStringLiteral("connecting");
const QString connected = QStringLiteral("connected");
const QString disconnected = QStringLiteral("disconnected");
const QString refresh = QStringLiteral("refresh");

}  // namespace

// The private slots run in declaration order, with init() and cleanup() around each data row as
// well as each plain test.
class StoreEventSocketTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    test::trustTestCa();
    initSession();
    initRoot();
    standIn_ = std::make_unique<StandIn>();
    configureBaseUrls(AppSettings{standIn_->apiBaseUrl(), standIn_->wsBaseUrl(), {}});
  }

  // A rig from the previous test closes its socket on destruction, but the service notices only
  // through the event loop, hence the wait. Routes are added again because tests replace them with
  // refusing ones, and the requests are cleared last so that counts start from zero.
  void init() {
    QTRY_VERIFY(service().sockets().isEmpty());
    devservice::addSocketRoutes(service());
    service().holdHandshakes(false);
    service().clearRequests();
  }

  // No address the stand-in saw holds a token: the token travels in the Authorization header.
  void cleanup() {
    // Looks for the word in any letter case, as a parameter such as "?Token=" would carry it, in
    // every request since init() cleared the list.
    for (const Request& request : service().requests()) {
      QVERIFY2(!request.path.contains(QLatin1String("token"), Qt::CaseInsensitive), qPrintable(request.path));
      QVERIFY2(!request.query.toString().contains(QLatin1String("token"), Qt::CaseInsensitive),
               qPrintable(request.query.toString()));
    }
  }

  void cleanupTestCase() { standIn_.reset(); }

  // Follows one plain connection from start to event: the exact log, the header the service
  // received, and then three frames of which one counts.
  void opensWithTheBearerHeaderAndNoTokenInTheUrl() {
    SocketRig rig(standIn_->issueToken());
    rig.start();
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.script->log,
                 (QStringList{connecting, QStringLiteral("open ") + standIn_->wsBaseUrl() + storePath, connected}));
    QCOMPARE(server->request().header("Authorization"), QByteArray("Bearer ") + rig.script->token.toUtf8());
    QCOMPARE(server->request().param(QStringLiteral("storeId")), storeId);
    QVERIFY(server->request().query.isEmpty());

    // Frames become events; a frame that is no event is dropped.
    server->sendText(QStringLiteral("not json"));
    // Type names are matched with their case, so this valid JSON is no event.
    server->sendJson({{"type", "new_order"}});
    server->sendJson({{"type", "NEW_ORDER"}, {"order_id", "o-1"}});
    // Frames arrive in the order sent. Once the third is logged the first two have been dealt
    // with, so a total of one event proves that both were dropped.
    QTRY_COMPARE(rig.count(QStringLiteral("event newOrder")), 1);
    QCOMPARE(rig.script->log.filter(QStringLiteral("event ")).size(), 1);
  }

  void storeIdReachesTheServiceAsOneSegment() {
    SocketRig rig(standIn_->issueToken());
    // Holds a letter outside ASCII, a space and the three characters that would end a path
    // segment, a path or an address: slash, question mark and hash.
    const QString id = QStringLiteral("quán 1/a?b#c");
    rig.socket->startStoreSocket(id, {});
    ServerSocket* server = standIn_->waitForSocket();
    QVERIFY(server);
    // The route gives the decoded id back unchanged, while the raw path keeps it in one segment:
    // the slash travels as %2F, the question mark as %3F and the hash as %23. Left as they are,
    // the slash would start a second segment and the rest would become query and fragment.
    QCOMPARE(server->request().param(QStringLiteral("storeId")), id);
    QCOMPARE(server->request().path, QStringLiteral("/ws/qu%C3%A1n%201%2Fa%3Fb%23c"));
  }

  void tunnelHeadersComeBeforeTheBearerToken_data() {
    QTest::addColumn<QString>("token");
    QTest::newRow("with token") << "issue";
    // The column is a marker, not a token: a non-empty value makes the test issue a real one.
    QTest::newRow("without token") << "";
  }

  void tunnelHeadersComeBeforeTheBearerToken() {
    QFETCH(QString, token);
    if (!token.isEmpty()) token = standIn_->issueToken();
    WebSocketOptions options;
    options.tunnelHostSuffixes = QStringList{QStringLiteral(".0.0.1")};
    // Accepts without looking at the token, so the row that sends none gets a socket too.
    service().socketRoute(QStringLiteral("/ws/:storeId"), [](const Request&) { return Handshake::accept(); });
    const WebSocketChannelPtr channel = openWebSocket(storeSocketUrl(storeId), token, options);
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QStringList names;
    // Keeps the order in which the headers arrived, so positions can be compared below. Names are
    // lowered because HTTP does not distinguish their case.
    for (const auto& [name, value] : server->request().headers) names << QString::fromLatin1(name).toLower();
    const qsizetype tunnel = names.indexOf(QStringLiteral("ngrok-skip-browser-warning"));
    QVERIFY(tunnel >= 0);
    QCOMPARE(server->request().header("ngrok-skip-browser-warning"), QByteArray("true"));
    if (token.isEmpty()) {
      QVERIFY(!names.contains(QStringLiteral("authorization")));
    } else {
      QVERIFY(names.indexOf(QStringLiteral("authorization")) > tunnel);
    }
  }

  // A refused handshake must end in exactly one failed signal and no closed signal; a caller that
  // got both would handle the same loss twice.
  void openWebSocketReportsOneFailureWithTheStatus() {
    service().socketRoute(QStringLiteral("/ws/:storeId"), [](const Request&) { return Handshake::refuse(401); });
    const WebSocketChannelPtr channel = openWebSocket(storeSocketUrl(storeId), QStringLiteral("stale"));
    QList<WebSocketFailure> failures;
    int closes = 0;
    connect(channel.get(), &WebSocketChannel::failed, channel.get(),
            [&failures](const WebSocketFailure& failure) { failures << failure; });
    connect(channel.get(), &WebSocketChannel::closed, channel.get(), [&closes](std::optional<int>) { ++closes; });
    QTRY_COMPARE(failures.size(), 1);
    QVERIFY(isAuthHandshakeFailure(failures.first()));
    QCOMPARE(handshakeStatusSuffix(failures.first()), QStringLiteral(" (HTTP 401)"));
    QVERIFY(failures.first().duringHandshake());
    QTRY_VERIFY(!service().requestsTo("GET", storePath).isEmpty());
    // Gives a second failure or a late close the chance to arrive before the counts are checked.
    QCoreApplication::processEvents();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(closes, 0);
    QVERIFY(!channel->isOpen());
  }

  // Every socket's frames pass the same bounds: one too large or nested too deep is dropped, and
  // the socket stays open for the next.
  void framesBeyondTheBoundsAreDropped() {
    service().socketRoute(QStringLiteral("/ws/:storeId"), [](const Request&) { return Handshake::accept(); });
    const WebSocketChannelPtr channel = openWebSocket(storeSocketUrl(storeId), standIn_->issueToken());
    QStringList texts;
    // Keeps 40 characters of each text: enough to tell the frames apart, and a failed comparison
    // does not print megabytes.
    connect(channel.get(), &WebSocketChannel::textReceived, channel.get(),
            [&texts](const QString& text) { texts << text.left(40); });
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_VERIFY(channel->isOpen());
    constexpr int deep = 100000;
    // 100,000 opening and as many closing brackets make 200,000 bytes, less than the 600,000-byte
    // frame that gets through below, so it is the depth that has this one dropped.
    server->sendText(QString(deep, u'[') + QString(deep, u']'));
    // The note alone fills the bound, so the JSON around it pushes the frame just past it.
    server->sendText(QString::fromLatin1("{\"type\":\"NEW_ORDER\",\"note\":\"") + QString(maxWebSocketFrameBytes, u'a') +
                     QString::fromLatin1("\"}"));
    // Over the bound in bytes, not in characters: half as many letters of three bytes each.
    server->sendText(QString::fromLatin1("{\"type\":\"NEW_ORDER\",\"note\":\"") +
                     QString(maxWebSocketFrameBytes / 2, QChar(0x1EC7)) + QString::fromLatin1("\"}"));
    // Ten times the bound.
    server->sendText(QString::fromLatin1("{\"type\":\"NEW_ORDER\",\"note\":\"") +
                     QString(10 * maxWebSocketFrameBytes, u'b') + QString::fromLatin1("\"}"));
    // A depth of 128 is still delivered, which pins the nesting bound from the accepted side.
    const QString nested = QString(128, u'[') + QString(128, u']');
    server->sendText(nested);
    // Within the bound, longer than a frame of 512 KiB, in letters of three bytes: it arrives whole.
    const QString letters = QString::fromLatin1("{\"type\":\"NEW_ORDER\",\"note\":\"") +
                            QString(200000, QChar(0x1EC7)) + QString::fromLatin1("\"}");
    // 200,000 letters of three bytes are 600,000 bytes, against 524,288 in 512 KiB.
    server->sendText(letters);
    // Sent last: its arrival shows that the earlier frames have been handled and that the dropped
    // ones did not close the socket.
    server->sendText(QStringLiteral(R"({"type":"NEW_ORDER"})"));
    // The frames were written above; while they arrive and are dropped, the window answers. The
    // stand-in shares this thread, so the probe also counts its writing of the 14 MB: the bound is
    // two seconds of this thread's work.
    test::EventLoopProbe probe;
    QTRY_COMPARE(texts.size(), 3);
    QVERIFY2(probe.longestGap() < std::chrono::seconds(2), qPrintable(QString::number(probe.longestGap().count())));
    QCOMPARE(texts, (QStringList{nested.left(40), letters.left(40), QStringLiteral(R"({"type":"NEW_ORDER"})")}));
    QVERIFY(channel->isOpen());
  }

  void openWebSocketThrowsAtOnceForAnAddressItCannotUse() {
    // An https address and a relative one are both refused by an exception, before there is a
    // channel whose signals could report it.
    QVERIFY_THROWS_EXCEPTION(WebSocketFailure, openWebSocket(QUrl(QStringLiteral("https://127.0.0.1/ws/x")), {}));
    QVERIFY_THROWS_EXCEPTION(WebSocketFailure, openWebSocket(QUrl(QStringLiteral("/ws/x")), {}));
  }

  // 1, 2, 4, 8, 16, 30, 30 seconds between attempts; a connection that opens brings it back to 1.
  void backoffGrowsToThirtySecondsAndAnOpenConnectionResetsIt() {
    // 503 says nothing about the token, so these refusals go straight to the pause; the refresh
    // count checked after the loop stays at zero.
    service().socketRoute(QStringLiteral("/ws/:storeId"), [](const Request&) { return Handshake::refuse(503); });
    SocketRig rig(standIn_->issueToken());
    rig.start();
    QTRY_COMPARE(rig.count(disconnected), 1);
    int attempt = 1;
    for (const int delay : {1, 2, 4, 8, 16, 30, 30}) {
      // Stops one millisecond short to show that no attempt comes early; the next millisecond must
      // start exactly one.
      rig.scheduler.advance(std::chrono::seconds(delay) - 1ms);
      QCOMPARE(rig.count(connecting), attempt);
      rig.scheduler.advance(1ms);
      QCOMPARE(rig.count(connecting), ++attempt);
      // The refusal comes over the real connection, and the next pause starts only after it.
      // Advancing the clock before that would find no timer to fire.
      QTRY_COMPARE(rig.count(disconnected), attempt);
    }
    QCOMPARE(rig.count(refresh), 0);

    devservice::addSocketRoutes(service());
    // The last pause is still at its ceiling of 30 seconds, and this attempt meets the normal
    // routes and opens.
    rig.scheduler.advance(30s);
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.count(connected), 1);
    server->sendJson({{"type", "STAFF_CALL"}, {"table_name", "B2"}});
    QTRY_COMPARE(rig.count(QStringLiteral("event staffCall")), 1);
    server->close(1000);
    QTRY_COMPARE(rig.count(disconnected), attempt + 1);
    // One second is enough again after the open connection. The loop left attempt at 8, so the
    // totals are 9 disconnects and 10 attempts: eight refused, one that opened, and this one.
    rig.scheduler.advance(1s);
    QCOMPARE(rig.count(connecting), attempt + 2);
  }

  // A refused token is refreshed and tried again at once, twice in a row; then the pause takes
  // over and the rounds stay used up until a connection opens.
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
    service().socketRoute(QStringLiteral("/ws/:storeId"),
                          [status](const Request&) { return Handshake::refuse(status); });
    SocketRig rig(standIn_->issueToken());
    rig.start();
    // The first try plus one after each refresh: three for 401 and 403, one for 500.
    const int attempts = refreshes + 1;
    // The attempts that follow a refresh at once report no disconnect in between, so three
    // refusals still give a single "disconnected".
    QTRY_COMPARE(rig.count(disconnected), 1);
    QTRY_COMPARE(service().requestsTo("GET", storePath).size(), attempts);
    QCOMPARE(rig.count(refresh), refreshes);
    QCOMPARE(rig.count(connecting), attempts);
    QCOMPARE(rig.script->log.last(), disconnected);

    // The attempt after the pause is refused too, but the refresh count stays where it was: the
    // rounds are used up and no connection has opened to give them back.
    rig.scheduler.advance(1s);
    QCOMPARE(rig.count(connecting), attempts + 1);
    QTRY_COMPARE(rig.count(disconnected), 2);
    QCOMPARE(rig.count(refresh), refreshes);
    // Names the pause after the one now waiting. The first failure waited 1 second, the second
    // waits 2, so the next would be 4.
    QCOMPARE(rig.socket->backoffSeconds(), 4);
  }

  // A socket that opened and is then closed with 4001 refreshes every time: the opening sets the
  // count of rounds back.
  void tokenExpiredCloseRefreshesEveryTime() {
    SocketRig rig(standIn_->issueToken());
    rig.start();
    // The service may delete a socket once it has closed. A QPointer then turns null, and
    // newSocketAfter() takes any open socket as the new one.
    QPointer<ServerSocket> server;
    // Three rounds are one more than the two refreshes allowed in a row, so the third succeeds
    // only if each opening resets the count.
    for (int round = 1; round <= 3; ++round) {
      QTRY_COMPARE(rig.count(connected), round);
      server = newSocketAfter(server);
      QVERIFY(server);
      server->close(4001, QStringLiteral("token expired"));
      QTRY_COMPARE(rig.count(refresh), round);
    }
    QTRY_COMPARE(rig.count(connected), 4);
    // Reconnecting after a successful refresh is immediate: no disconnect is published and no
    // pause is left on the clock.
    QCOMPARE(rig.count(disconnected), 0);
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
  }

  void forbiddenCloseStopsWithoutReconnecting_data() {
    QTest::addColumn<RefreshResult>("answer");
    QTest::addColumn<QStringList>("log");  // from the close on
    QTest::addColumn<int>("authLost");
    // Even a successful refresh does not lead to a reconnect after this close. A rejected token
    // adds a second "disconnected" and the one report that the session is lost.
    QTest::newRow("refresh succeeds") << RefreshResult::success << QStringList{disconnected, refresh} << 0;
    QTest::newRow("refresh fails for now") << RefreshResult::transient << QStringList{disconnected, refresh} << 0;
    QTest::newRow("token rejected") << RefreshResult::invalidToken << QStringList{disconnected, refresh, disconnected}
                                    << 1;
  }

  void forbiddenCloseStopsWithoutReconnecting() {
    QFETCH(RefreshResult, answer);
    QFETCH(QStringList, log);
    QFETCH(int, authLost);
    SocketRig rig(standIn_->issueToken());
    rig.script->refreshAnswers = {answer};
    rig.start();
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.count(connected), 1);
    server->close(4003, QStringLiteral("forbidden"));
    QTRY_COMPARE(rig.count(refresh), 1);
    // Skips the three entries of the opening: "connecting", "open" with its address, and
    // "connected".
    QCOMPARE(rig.script->log.mid(3), log);
    QCOMPARE(rig.script->authLost, authLost);
    // Far beyond the longest pause of 30 seconds, so a reconnect timer left behind would have
    // fired.
    rig.scheduler.advance(10min);
    QCoreApplication::processEvents();
    QCOMPARE(rig.count(connecting), 1);
    // The store is remembered although the socket gave up, which is what lets the restart below
    // work without an id.
    QCOMPARE(rig.socket->storeId(), std::optional<QString>(storeId));

    // A restart connects again.
    rig.socket->restartStoreSocket();
    QTRY_COMPARE(rig.count(connected), 2);
  }

  void expiringTokenIsRefreshedBeforeTheSocketOpens_data() {
    QTest::addColumn<RefreshResult>("answer");
    QTest::addColumn<QStringList>("log");
    const QString open = QStringLiteral("open wss://127.0.0.1:PORT/ws/store-demo");
    // A refresh that fails for now does not hold the socket back: it opens as after a success.
    // Only a rejected token ends the attempt before an address is opened.
    QTest::newRow("refreshed") << RefreshResult::success << QStringList{connecting, refresh, open, connected};
    QTest::newRow("refresh failed for now")
        << RefreshResult::transient << QStringList{connecting, refresh, open, connected};
    QTest::newRow("token rejected") << RefreshResult::invalidToken << QStringList{connecting, refresh, disconnected};
  }

  void expiringTokenIsRefreshedBeforeTheSocketOpens() {
    QFETCH(RefreshResult, answer);
    QFETCH(QStringList, log);
    log.replaceInStrings(QStringLiteral("PORT"), QString::number(service().port()));
    SocketRig rig(standIn_->issueToken());
    rig.script->expiring = true;
    rig.script->refreshAnswers = {answer};
    rig.start();
    QTRY_COMPARE(rig.script->log, log);
    QCOMPARE(rig.script->authLost, answer == RefreshResult::invalidToken ? 1 : 0);
    if (answer == RefreshResult::invalidToken) {
      // Lets a connection that was started by mistake reach the service before its absence is
      // checked.
      QCoreApplication::processEvents();
      QVERIFY(service().requestsTo("GET", storePath).isEmpty());
    }
  }

  void blockedSessionStaysDisconnectedAndKeepsItsStore() {
    SocketRig rig(standIn_->issueToken());
    rig.script->stop = true;
    rig.start();
    // Checked without waiting: a blocked start reports "disconnected" before it returns and never
    // gets to "connecting".
    QCOMPARE(rig.script->log, QStringList{disconnected});
    QCOMPARE(rig.socket->storeId(), std::optional<QString>(storeId));
    // No timer asks again whether the block is over; only a restart or a new start does.
    rig.scheduler.advance(1min);
    QCOMPARE(rig.script->log, QStringList{disconnected});

    rig.script->stop = false;
    rig.socket->restartStoreSocket();
    QTRY_COMPARE(rig.count(connected), 1);
  }

  // Retry while a reconnect waits: one attempt now, none when the timer would have fired.
  void retryDuringTheBackoffOpensOneSocket() {
    service().socketRoute(QStringLiteral("/ws/:storeId"), [](const Request&) { return Handshake::refuse(503); });
    SocketRig rig(standIn_->issueToken());
    rig.start();
    QTRY_COMPARE(rig.count(disconnected), 1);
    // The reconnect timer is waiting at this point, so the start below has something to cancel.
    QCOMPARE(rig.scheduler.pendingTimers(), 1);

    devservice::addSocketRoutes(service());
    rig.start();
    QTRY_COMPARE(rig.count(connected), 1);
    rig.scheduler.advance(5min);
    QCoreApplication::processEvents();
    // The first attempt and the retry. A third would mean that the old timer had fired as well.
    QCOMPARE(rig.count(connecting), 2);
    QCOMPARE(service().sockets(storePath).size(), 1);
  }

  // Starting again while connected replaces the channel: the old one is closed, and its late
  // close changes nothing.
  void connectingAgainReplacesTheOpenChannel() {
    SocketRig rig(standIn_->issueToken());
    rig.start();
    QTRY_COMPARE(rig.count(connected), 1);
    // With no previous socket, the helper returns whichever one is open.
    const QPointer<ServerSocket> first = newSocketAfter({});
    QVERIFY(first);

    rig.start();
    QTRY_COMPARE(rig.count(connected), 2);
    QVERIFY(newSocketAfter(first));
    // The service sees the old channel close a little later than the new one opens, so this waits
    // for the count to fall to one.
    QTRY_COMPARE(service().sockets(storePath).size(), 1);
    // Had the close of the old channel been taken for a loss, there would be a disconnect here and
    // a reconnect timer below.
    QCOMPARE(rig.count(disconnected), 0);
    QCOMPARE(rig.scheduler.pendingTimers(), 0);
  }

  void handshakeTimeOutIsACloseWithoutCode() {
    // The service leaves the handshake unanswered, so nothing but the time limit can end the
    // attempt.
    service().holdHandshakes(true);
    SocketRig rig(standIn_->issueToken());
    rig.start();
    // Holds right after start() because the scripted token and expiry answer without suspending,
    // so the attempt has reached the opener by then.
    QCOMPARE(rig.script->log.last(), QStringLiteral("open ") + storeSocketUrl(storeId).toString(QUrl::FullyEncoded));
    rig.scheduler.advance(webSocketHandshakeLimit - 1ms);
    QCOMPARE(rig.count(disconnected), 0);
    rig.scheduler.advance(1ms);
    QCOMPARE(rig.count(disconnected), 1);
    // A time-out carries no refusal of the token, so it goes to the normal pause without a
    // refresh: 1 second now, 2 next.
    QCOMPARE(rig.count(refresh), 0);
    QCOMPARE(rig.socket->backoffSeconds(), 2);
    service().holdHandshakes(false);
  }

  void stopsAreHarmlessAndEndAConnectThatAwaitsTheToken() {
    SocketRig rig(standIn_->issueToken());
    rig.script->holdToken.emplace();
    rig.start();
    // The attempt is suspended in scriptedToken(), so no address has been opened yet.
    QCOMPARE(rig.script->log, QStringList{connecting});
    rig.socket->stopStoreSocket();
    rig.socket->stopStoreSocket();
    // Each stop reports "disconnected", the repeated one too.
    QCOMPARE(rig.script->log, (QStringList{connecting, disconnected, disconnected}));
    QCOMPARE(rig.socket->storeId(), std::nullopt);

    // Releases the attempt after the stop. It must notice that it is no longer wanted and end
    // without a log entry or a request.
    rig.script->holdToken->setValue();
    QCoreApplication::processEvents();
    QCOMPARE(rig.script->log, (QStringList{connecting, disconnected, disconnected}));
    QVERIFY(service().requests().isEmpty());
    // Stopped, a restart does nothing.
    rig.socket->restartStoreSocket();
    QCOMPARE(rig.count(connecting), 1);
  }

  void disposedSocketPublishesNothing() {
    SocketRig rig(standIn_->issueToken());
    rig.start();
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.count(connected), 1);
    rig.socket->dispose();
    // Unlike a stop, dispose() leaves the log as it was: no "disconnected" follows.
    QCOMPARE(rig.script->log.last(), connected);
    QTRY_VERIFY(service().sockets(storePath).isEmpty());
    // After dispose() a start and a restart are both ignored, so the count of attempts stays at
    // one.
    rig.socket->startStoreSocket(storeId, {});
    rig.socket->restartStoreSocket();
    QCoreApplication::processEvents();
    QCOMPARE(rig.count(connecting), 1);
  }

  // ---- on the session ------------------------------------------------------------------------

  // The app's session services start the socket on the session's tokens and write its state; its
  // frames reach storeEventsProvider.
  void sessionServicesRunTheSocket() {
    SessionRig rig(*standIn_);
    rig.signIn(standIn_->issueToken(), QStringLiteral("refresh-unknown"));
    std::shared_ptr<SessionServices> services = rig.container->read(sessionServicesProvider);
    QVERIFY(std::dynamic_pointer_cast<StaffSessionServices>(services));
    QList<WsEvent> events;
    // Listening begins before the socket starts, so the first event cannot be missed. The
    // subscription must stay in a variable for the length of the test.
    auto subscription =
        rig.container->listen(storeEventsProvider, [&events](const auto&, const platform::AsyncValue<WsEvent>& next) {
          if (next.hasValue()) events << next.value();
        });

    services->startStoreSocket(storeId);
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.states, (QStringList{connecting, connected}));
    QVERIFY(services->storeSocketConnected());
    server->sendJson({{"type", "ORDER_CANCELLED"}, {"order_id", "o-9"}});
    QTRY_COMPARE(events.size(), 1);
    QCOMPARE(events.first().type, WsEventType::orderCancelled);
    QCOMPARE(events.first().text("order_id"), std::optional<QString>(QStringLiteral("o-9")));

    services->stopStoreSocket();
    // A stop writes the state before it returns, so no waiting is needed; the service sees the
    // closed connection only later.
    QCOMPARE(rig.states.last(), disconnected);
    QVERIFY(!services->storeSocketConnected());
    QTRY_VERIFY(service().sockets(storePath).isEmpty());
  }

  // A sign-in starts the socket of the staff member's store, a sign-out closes it.
  void signInConnectsAndSignOutCloses() {
    SessionRig rig(*standIn_);
    const std::shared_ptr<SessionController> controller = rig.container->read(sessionControllerProvider);
    test::runTask(controller->signInWithPassword(QStringLiteral("demo@corvel.vn"), QStringLiteral("corvel123")));
    ServerSocket* server = standIn_->waitForSocket(storePath);
    QVERIFY(server);
    QTRY_COMPARE(rig.states, (QStringList{connecting, connected}));
    // The token the socket sent is the one the sign-in saved in the token store.
    QCOMPARE(server->request().bearerToken(), test::runTask(rig.tokens->readAccessToken()).value_or(QString()));

    test::runTask(controller->logout());
    QCOMPARE(rig.states.last(), disconnected);
    QTRY_VERIFY(service().sockets(storePath).isEmpty());
  }

  void sessionServicesReloadTheOrdersAndDropTheAttendanceStatus() {
    SessionRig rig(*standIn_);
    rig.signIn(standIn_->issueToken(), QStringLiteral("refresh-unknown"));
    std::shared_ptr<SessionServices> services = rig.container->read(sessionServicesProvider);
    const QString orders = QStringLiteral("/stores/store-demo/orders/pending");
    const QString attendance = QStringLiteral("/attendance/me");
    (void)test::runTask(rig.container->future(liveOrdersProvider));
    (void)test::runTask(rig.container->future(attendanceStatusProvider));
    // Sets the baseline: each provider has asked the service once before the two calls under test.
    QCOMPARE(service().requestsTo("GET", orders).size(), 1);
    QCOMPARE(service().requestsTo("GET", attendance).size(), 1);

    // Reloading sends a request by itself, while the attendance status is only dropped and is
    // fetched again by the next read, which is why a read follows that call.
    services->reloadLiveOrders();
    QCOMPARE(standIn_->waitForRequests("GET", orders, 2).size(), 2);
    services->invalidateAttendanceStatus();
    (void)test::runTask(rig.container->future(attendanceStatusProvider));
    QCOMPARE(service().requestsTo("GET", attendance).size(), 2);
  }

  void mustChangePasswordHoldsTheSocketUntilItClears() {
    SessionRig rig(*standIn_);
    rig.signIn(standIn_->issueToken(), QStringLiteral("refresh-unknown"));
    // Set before the start, so the socket is held from its very first attempt.
    rig.container->notifier(mustChangePasswordProvider).set(true);
    std::shared_ptr<SessionServices> services = rig.container->read(sessionServicesProvider);
    services->startStoreSocket(storeId);
    QCoreApplication::processEvents();
    QCOMPARE(rig.states, QStringList{});  // disconnected already: no change, and no connecting
    // The held start still records the store, which is how clearing the flag below can connect
    // without a second start.
    QCOMPARE(rig.container->read(storeEventSocketProvider)->storeId(), std::optional<QString>(storeId));
    QVERIFY(service().requestsTo("GET", storePath).isEmpty());

    rig.container->notifier(mustChangePasswordProvider).set(false);
    QTRY_COMPARE(rig.states, (QStringList{connecting, connected}));
    QVERIFY(standIn_->waitForSocket(storePath));
  }

  void expiringSessionTokenIsRefreshedFirst_data() {
    QTest::addColumn<bool>("validRefresh");
    QTest::newRow("refresh accepted") << true;
    QTest::newRow("refresh rejected") << false;
  }

  void expiringSessionTokenIsRefreshedFirst() {
    QFETCH(bool, validRefresh);
    service().state().setAccessTokenLifetime(30s);
    const QString access = standIn_->issueToken();
    service().state().setAccessTokenLifetime(15min);
    const QString refreshToken = validRefresh
                                     ? service().state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId))
                                     : QStringLiteral("refresh-unknown");
    SessionRig rig(*standIn_);
    rig.signIn(access, refreshToken);
    rig.container->read(sessionServicesProvider)->startStoreSocket(storeId);

    if (validRefresh) {
      ServerSocket* server = standIn_->waitForSocket(storePath);
      QVERIFY(server);
      // The refresh comes first among all requests, and the socket then carries a token other than
      // the old one.
      QCOMPARE(service().requests().first().path, QStringLiteral("/auth/refresh"));
      QVERIFY(server->request().bearerToken() != access);
      QCOMPARE(rig.container->read(authStatusProvider), AuthStatus::authenticated);
    } else {
      // A rejected refresh ends the whole session: status, stored tokens, socket state and
      // remembered store are all cleared, and no handshake is sent.
      QTRY_COMPARE(rig.container->read(authStatusProvider), AuthStatus::unauthenticated);
      QCOMPARE(test::runTask(rig.tokens->readAccessToken()), std::nullopt);
      QCOMPARE(rig.states.last(), disconnected);
      QVERIFY(service().requestsTo("GET", storePath).isEmpty());
      QCOMPARE(rig.container->read(storeEventSocketProvider)->storeId(), std::nullopt);
    }
  }

 private:
  // The app's session on the stand-in: its stores, the real services and the socket on virtual time.
  struct SessionRig {
    // Overrides must be complete before the container is built from them. The subscription comes
    // next, so it catches every later change of state.
    explicit SessionRig(StandIn& standIn) {
      std::vector<platform::Override> overrides = sessionOverrides(stores);
      ApiClientSettings settings;
      settings.apiBaseUrl = standIn.apiBaseUrl();
      overrides.push_back(apiClientSettingsProvider.overrideWithValue(settings));
      // The cast gives the override the provider's value type, a pointer to the base class.
      overrides.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
      container = std::make_unique<platform::ProviderContainer>(std::move(overrides));
      // Reports changes only, not the state at the time of listening, so states starts empty
      // although the socket is disconnected.
      subscription = container->listen(storeSocketStateProvider,
                                       [this](const auto&, WsConnectionState next) { states << valueName(next); });
    }
    // The listener writes into states, which member order would destroy before the container.
    // Closing the subscription first keeps a state change during the teardown from reaching it.
    ~SessionRig() {
      subscription.close();
      container.reset();
    }

    // Puts the session in place without a sign-in request, so no socket is started and the tests
    // choose when. Tokens are saved before the state says signed in, so that whoever reacts to it
    // can read them.
    void signIn(const QString& access, const QString& refreshToken) {
      QVERIFY(test::runTask(tokens->saveTokens(access, refreshToken)));
      const Staff staff =
          Staff::fromJson({{"id", StandIn::demoStaffId}, {"role", "staff"}, {"store_id", storeId.toStdString()}});
      test::setSignedInState(*container, staff, test::everyPermission);
    }

    // The two stores come before the session stores made from them, and the scheduler before the
    // container that is given its address, so each outlives its user.
    platform::InMemorySecureStore secureStore;
    platform::InMemoryPreferences preferences;
    SessionStores stores = makeSessionStores(secureStore, preferences);
    std::shared_ptr<TokenStore> tokens = stores.tokens;
    platform::VirtualScheduler scheduler;
    std::unique_ptr<platform::ProviderContainer> container;
    platform::ProviderSubscriptionBase subscription;
    QStringList states;
  };

  devservice::DevService& service() { return standIn_->service(); }

  // The newest open store socket once it is another than previous; null after the time-out.
  ServerSocket* newSocketAfter(const QPointer<ServerSocket>& previous) {
    // A previous socket that has been deleted compares as null, so any open one then counts as
    // new. The list is read afresh on each call because sockets come and go while the event loop
    // runs.
    const auto newest = [&]() -> ServerSocket* {
      const QList<ServerSocket*> open = service().sockets(storePath);
      return open.isEmpty() || open.last() == previous.data() ? nullptr : open.last();
    };
    (void)QTest::qWaitFor([&] { return newest() != nullptr; });
    return newest();
  }

  std::unique_ptr<StandIn> standIn_;
};

// Q_OBJECT is used in a source file here, so the generated moc code has to be included below,
// after the full class definition.
CORVEL_TEST(StoreEventSocketTest);

#include "tst_store_event_socket.moc"
