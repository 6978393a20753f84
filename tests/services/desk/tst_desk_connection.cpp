#include "app/auth/auth_providers.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_init.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/base_urls.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/l10n/platform_locale_stores.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/root/root_init.h"
#include "app/services/desk_connection.h"
#include "app/services/desk_socket.h"
#include "app/services/push_service.h"
#include "app/services/store_event_notices.h"
#include "devservice/routes.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Handshake;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::ServerSocket;
using corvel::test::StandIn;
using namespace std::chrono_literals;

namespace {

const QString devicesPath = QStringLiteral("/devices/register");
// The :code segment matches whatever machine code a rig has made up, so a test can replace the
// handler before the code exists.
const QString deskRoute = QStringLiteral("/ws/desk/:code");

// The hook that applies the default of starting with the system, counting its calls.
struct AutostartScript {
  // Raised before the failure is thrown, so a failed call counts as well.
  int calls = 0;
  // Read at each call, so a test can let the first registration fail and the next one succeed.
  bool fail = false;
};

// The script is taken by value: the coroutine's frame then holds its own share of it for as long
// as it runs. The exception is kept in the task and comes out where the task is awaited.
QCoro::Task<> scriptedAutostart(std::shared_ptr<AutostartScript> script) {
  ++script->calls;
  if (script->fail) throw std::runtime_error("autostart entry not writable");
  co_return;
}

// The app's desk machine on the stand-in: the session's real services, the preferences, fake
// desktop notifications, virtual time.
struct DeskRig {
  // Several overrides carry plain pointers to members of this rig (scheduler, preferences,
  // platform registry), so the container must not outlive them. The container is made last, once
  // the list of overrides is complete.
  explicit DeskRig(StandIn& standIn) : standIn(standIn) {
    std::vector<platform::Override> overrides = sessionOverrides(stores);
    ApiClientSettings settings;
    settings.apiBaseUrl = standIn.apiBaseUrl();
    overrides.push_back(apiClientSettingsProvider.overrideWithValue(settings));
    overrides.push_back(sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler)));
    overrides.push_back(localePreferencesProvider.overrideWithValue(static_cast<LocalePreferences*>(&preferences)));
    overrides.push_back(platformRegistryProvider.overrideWithValue(&platform.registry()));
    // The lambda captures this shared pointer instead of the rig, so the hook does not depend on
    // the rig's address or lifetime.
    const std::shared_ptr<AutostartScript> script = autostart;
    overrides.push_back(deskDefaultAutostartProvider.overrideWithValue(
        DeskDefaultAutostart([script] { return scriptedAutostart(script); })));
    container = std::make_unique<platform::ProviderContainer>(std::move(overrides));
  }

  // Signed in with a fresh access token and a refresh token the stand-in accepts or rejects.
  void signIn(bool validRefresh = false) {
    // Puts the session in place without a sign-in request. The tokens are saved before the state
    // says signed in, so whatever reacts to the state finds them in the store. It does not
    // register the machine: the tests call registerDesk() themselves and count a single POST for
    // it.
    const QString access = standIn.issueToken();
    const QString refreshToken = validRefresh
                                     ? standIn->state().issueRefreshToken(QString::fromLatin1(StandIn::demoStaffId))
                                     : QStringLiteral("refresh-unknown");
    QVERIFY(test::runTask(stores.tokens->saveTokens(access, refreshToken)));
    const Staff staff = Staff::fromJson({{"id", StandIn::demoStaffId}, {"role", "staff"}, {"store_id", "store-demo"}});
    test::setSignedInState(*container, staff, test::everyPermission);
  }

  std::shared_ptr<DeskConnection> desk() { return container->read(deskConnectionProvider); }
  // Empty until a registration has stored a code. socketPath() would then end in a bare slash, so
  // the tests take the path only after registering or signing in through the controller.
  QString code() const { return storedPreferences.get(QString::fromLatin1(machineCodeKey)).value_or(QString()); }
  QString socketPath() const { return QStringLiteral("/ws/desk/") + code(); }
  const QList<platform::DesktopNotification>& shown() { return platform.desktopNotifier().shown; }

  // The order of the members matters from here on. They are built from top to bottom, so the two
  // stores exist before makeSessionStores() takes them, and storedPreferences before the wrapper
  // around it. They are destroyed from bottom to top, so the container goes first, while the
  // objects its overrides point to are still alive.
  StandIn& standIn;
  test::FakePlatform platform;
  platform::InMemorySecureStore secureStore;
  platform::InMemoryPreferences sessionPreferences;
  SessionStores stores = makeSessionStores(secureStore, sessionPreferences);
  platform::InMemoryPreferences storedPreferences;
  PlatformLocalePreferences preferences{storedPreferences};
  platform::VirtualScheduler scheduler;
  std::shared_ptr<AutostartScript> autostart = std::make_shared<AutostartScript>();
  std::unique_ptr<platform::ProviderContainer> container;
};

nlohmann::json bodyOf(const Request& request) { return request.json(); }

}  // namespace

class DeskConnectionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    test::trustTestCa();
    initSession();
    initRoot();
    standIn_ = std::make_unique<StandIn>();
    configureBaseUrls(AppSettings{standIn_->apiBaseUrl(), standIn_->wsBaseUrl(), {}});
  }

  void init() {
    // Sockets of the test before may still be closing. Waiting for them first keeps them out of
    // this test's socket counts and their late traffic out of the log cleared below.
    QTRY_VERIFY(service().sockets().isEmpty());
    // Puts back the accepting handlers after a test that replaced the desk route with a refusal.
    devservice::addSocketRoutes(service());
    service().clearRequests();
  }

  // No address the stand-in saw holds a token: it travels in the Authorization header.
  void cleanup() {
    // Runs after each test over all that it sent. The comparison ignores case, so access_token and
    // refreshToken in a query would both be caught.
    for (const Request& request : service().requests()) {
      QVERIFY2(!request.query.toString().contains(QLatin1String("token"), Qt::CaseInsensitive),
               qPrintable(request.query.toString()));
    }
  }

  void cleanupTestCase() { standIn_.reset(); }

  // The machine registers with exactly its three texts, opens its socket on the bearer token and
  // deregisters with the token alone; the code stays for the next sign-in.
  void registersOpensAndDeregistersWithTheExactBodies() {
    DeskRig rig(*standIn_);
    rig.signIn();
    const std::shared_ptr<DeskConnection> desk = rig.desk();
    test::runTask(desk->unregisterDesk());  // no valid code stored: nothing to deregister
    QVERIFY(service().requestsTo("DELETE", devicesPath).isEmpty());

    test::runTask(desk->registerDesk());
    const QString code = rig.code();
    QVERIFY(isMachineCode(code));
    const QList<Request> posts = service().requestsTo("POST", devicesPath);
    QCOMPARE(posts.size(), 1);
    // JSON objects are equal only when they have the same members, so an additional field in the
    // body fails the test as a missing one does; the order of the members does not count.
    QCOMPARE(bodyOf(posts.first()),
             (nlohmann::json{{"token", "desk:" + code.toStdString()}, {"platform", "windows"}, {"app", "staff"}}));
    ServerSocket* server = standIn_->waitForSocket(rig.socketPath());
    QVERIFY(server);
    QCOMPARE(server->request().header("Authorization"),
             QByteArray("Bearer ") + test::runTask(rig.stores.tokens->readAccessToken()).value_or(QString()).toUtf8());
    QVERIFY(server->request().query.isEmpty());
    // The server can hold the socket before the client has processed the end of the handshake, so
    // the client's side is waited for separately.
    QTRY_VERIFY(desk->isConnected());
    QVERIFY(rig.container->read(pushServiceProvider)->isPushChannelActive());
    QCOMPARE(rig.autostart->calls, 1);

    test::runTask(desk->unregisterDesk());
    // Checked without waiting: once the task has ended the client already counts as disconnected.
    // The server learns of the close over the network, which is why its socket list is polled
    // further down.
    QVERIFY(!desk->isConnected());
    QVERIFY(!rig.container->read(pushServiceProvider)->isPushChannelActive());
    const QList<Request> deletes = service().requestsTo("DELETE", devicesPath);
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(bodyOf(deletes.first()), (nlohmann::json{{"token", "desk:" + code.toStdString()}}));
    QTRY_VERIFY(service().sockets(rig.socketPath()).isEmpty());

    test::runTask(desk->registerDesk());
    // The stored code outlives the deregistration, so the machine comes back under the same
    // identity and socket path.
    QCOMPARE(rig.code(), code);
    QVERIFY(standIn_->waitForSocket(rig.socketPath()));
  }

  // The session's hooks: a sign-in registers the machine, a sign-out deregisters it before the
  // session ends on the server.
  void signInRegistersAndSignOutDeregisters() {
    DeskRig rig(*standIn_);
    const std::shared_ptr<SessionController> controller = rig.container->read(sessionControllerProvider);
    test::runTask(controller->signInWithPassword(QStringLiteral("demo@corvel.vn"), QStringLiteral("corvel123")));
    QCOMPARE(standIn_->waitForRequests("POST", devicesPath).size(), 1);
    QVERIFY(standIn_->waitForSocket(rig.socketPath()));
    QTRY_VERIFY(rig.desk()->isConnected());

    test::runTask(controller->logout());
    QStringList paths;
    for (const Request& request : service().requests()) {
      // A WebSocket handshake arrives as a GET. Leaving GETs out keeps the list to the calls that
      // change something, in the order in which the server received them.
      if (request.method != "GET") paths << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    }
    const qsizetype deleted = paths.indexOf(QStringLiteral("DELETE ") + devicesPath);
    QVERIFY2(deleted >= 0, qPrintable(paths.join(QStringLiteral(", "))));
    // A logout request that was never sent gives index -1, which fails this comparison too, since
    // the DELETE is known to be at 0 or later.
    QVERIFY(deleted < paths.indexOf(QStringLiteral("POST /auth/logout")));
    QVERIFY(!rig.desk()->isConnected());
    QTRY_VERIFY(service().sockets(rig.socketPath()).isEmpty());
  }

  // Three refused handshakes in a row: two immediate refresh-and-reconnect rounds, then the pause.
  void refusedTokenRefreshesTwiceThenBacksOff() {
    // Has to be in place before registerDesk(), which opens the socket; the first handshake would
    // otherwise be accepted.
    service().socketRoute(deskRoute, [](const Request&) { return Handshake::refuse(401); });
    DeskRig rig(*standIn_);
    rig.signIn(true);
    test::runTask(rig.desk()->registerDesk());
    const QString path = rig.socketPath();
    // The first handshake and one after each of the two refreshes make three, all without moving
    // the virtual time.
    QCOMPARE(standIn_->waitForRequests("GET", path, 3).size(), 3);
    DeskSocket* socket = rig.desk()->socket();
    // Only the third refusal counts as an attempt for the backoff; the two that led to a refresh
    // leave the counter at 0.
    QTRY_COMPARE(socket->attempts(), 1);
    QCOMPARE(service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), 2);
    QCOMPARE(socket->refreshStreak(), 2);

    // The first pause is exactly 1 s: one millisecond before its end there are still three
    // handshakes, and the last millisecond brings the fourth.
    rig.scheduler.advance(1s - 1ms);
    QCOMPARE(service().requestsTo("GET", path).size(), 3);
    rig.scheduler.advance(1ms);
    QCOMPARE(standIn_->waitForRequests("GET", path, 4).size(), 4);
    QTRY_COMPARE(socket->attempts(), 2);
    // The fourth refusal goes straight to the next pause. The streak of two refreshes is used up
    // and only a completed handshake clears it, so a server that keeps refusing new tokens is not
    // flooded with refreshes.
    QCOMPARE(service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), 2);
    QCOMPARE(rig.container->read(authStatusProvider), AuthStatus::authenticated);
  }

  // The server's refusal of the machine, or of its refresh token, stops the socket for good;
  // nobody is signed out by it.
  void refusalStopsTheSocketWithoutSigningOut_data() {
    QTest::addColumn<int>("handshake");  // 0: accepted
    QTest::addColumn<int>("closeCode");  // 0: none
    QTest::addColumn<bool>("validRefresh");
    // How many refresh requests are expected: one when a 401 asks for a new token and that refresh
    // is rejected, none when the server refuses the machine itself.
    QTest::addColumn<int>("refreshes");
    QTest::newRow("refresh rejected") << 401 << 0 << false << 1;
    QTest::newRow("403 handshake") << 403 << 0 << true << 0;
    QTest::newRow("close 4003") << 0 << 4003 << true << 0;
  }
  void refusalStopsTheSocketWithoutSigningOut() {
    QFETCH(int, handshake);
    QFETCH(int, closeCode);
    QFETCH(bool, validRefresh);
    QFETCH(int, refreshes);
    // With 0 the accepting route from init() stays, and the refusal comes later as a close code.
    if (handshake) {
      service().socketRoute(deskRoute, [handshake](const Request&) { return Handshake::refuse(handshake); });
    }
    DeskRig rig(*standIn_);
    rig.signIn(validRefresh);
    test::runTask(rig.desk()->registerDesk());
    const QString path = rig.socketPath();
    DeskSocket* socket = rig.desk()->socket();
    if (closeCode) {
      ServerSocket* server = standIn_->waitForSocket(path);
      QVERIFY(server);
      // The close must hit a connection that the client already regards as open, so that the close
      // code is tested and not a broken handshake.
      QTRY_VERIFY(socket->isConnected());
      server->close(closeCode, QStringLiteral("forbidden"));
    }
    QTRY_VERIFY(socket->isStopped());
    // Ten minutes is far beyond the longest pause of 60 s, so a retry that was still scheduled
    // would fire here. The events are then processed to let such a request show itself before the
    // count.
    rig.scheduler.advance(10min);
    QCoreApplication::processEvents();
    QCOMPARE(service().requestsTo("GET", path).size(), 1);
    QCOMPARE(service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), refreshes);
    QVERIFY(!rig.desk()->isConnected());
    // The session is unchanged: push delivery may end while the staff member goes on working, and
    // no reason for a sign-out is recorded.
    QCOMPARE(rig.container->read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(rig.container->read(signOutReasonProvider), std::nullopt);
  }

  // 1, 2, 4, … 60, 60 s between attempts; frames change nothing of it, only a completed handshake
  // starts it again at 1 s.
  void backoffGrowsToSixtySecondsAndOnlyAHandshakeResetsIt() {
    // A 503 says nothing about the token or the machine, so it neither refreshes nor stops the
    // socket and leads straight to the backoff.
    service().socketRoute(deskRoute, [](const Request&) { return Handshake::refuse(503); });
    DeskRig rig(*standIn_);
    rig.signIn();
    test::runTask(rig.desk()->registerDesk());
    const QString path = rig.socketPath();
    DeskSocket* socket = rig.desk()->socket();
    QTRY_COMPARE(socket->attempts(), 1);
    int handshakes = 1;
    // The pause doubles after each failure, and 32 s would be followed by 64 s, which is cut to 60
    // s. Starting from one handshake, the eight pauses end at nine.
    for (const int delay : {1, 2, 4, 8, 16, 32, 60, 60}) {
      rig.scheduler.advance(std::chrono::seconds(delay) - 1ms);
      QCOMPARE(service().requestsTo("GET", path).size(), handshakes);
      rig.scheduler.advance(1ms);
      QCOMPARE(standIn_->waitForRequests("GET", path, ++handshakes).size(), handshakes);
      // The refusal must have reached the client before the time moves on, as the next pause
      // begins only then. No handshake has completed so far, so attempts and handshakes stay
      // equal.
      QTRY_COMPARE(socket->attempts(), handshakes);
    }

    devservice::addSocketRoutes(service());
    // The ninth failure waits 60 s as well; the handshake after it meets the accepting route and
    // sets the count back to 0.
    rig.scheduler.advance(60s);
    ServerSocket* server = standIn_->waitForSocket(path);
    QVERIFY(server);
    QTRY_VERIFY(socket->isConnected());
    QCOMPARE(socket->attempts(), 0);
    // Frames leave the counts as the handshake set them.
    server->sendJson({{"title", "t"}, {"data", {{"type", "TASK_ASSIGNED"}}}});
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(socket->attempts(), 0);
    QCOMPARE(socket->refreshStreak(), 0);
    // Code 4001 takes the same way as a 401 handshake, by a refresh, whereas 4003 stops the socket
    // at once.
    server->close(4001, QStringLiteral("token expired"));
    QTRY_COMPARE(service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), 1);
    QTRY_VERIFY(socket->isStopped());  // the refresh token is unknown: rejected
    QCOMPARE(rig.container->read(authStatusProvider), AuthStatus::authenticated);
  }

  void registeringTwiceQuicklyOpensOneSocket() {
    DeskRig rig(*standIn_);
    rig.signIn();
    const std::shared_ptr<DeskConnection> desk = rig.desk();
    // A QCoro task starts running when it is called, so both registrations are under way before
    // either is waited for.
    QCoro::Task<> first = desk->registerDesk();
    QCoro::Task<> second = desk->registerDesk();
    test::runTask(std::move(first));
    test::runTask(std::move(second));
    QVERIFY(desk->socket());
    // Each call sends its own POST, yet they end in one socket. The single GET below shows that no
    // second one was opened and closed again, and the default for starting with the system is
    // applied once for both.
    QCOMPARE(service().requestsTo("POST", devicesPath).size(), 2);
    QVERIFY(standIn_->waitForSocket(rig.socketPath()));
    QTRY_VERIFY(desk->isConnected());
    QCOMPARE(service().sockets(rig.socketPath()).size(), 1);
    QCOMPARE(service().requestsTo("GET", rig.socketPath()).size(), 1);
    QCOMPARE(rig.autostart->calls, 1);
  }

  // A failed registration is tried again after the pause; the old socket stays meanwhile.
  void failedRegistrationIsRetriedAndKeepsTheOldSocket() {
    DeskRig rig(*standIn_);
    rig.signIn();
    const std::shared_ptr<DeskConnection> desk = rig.desk();
    test::runTask(desk->registerDesk());
    // A QPointer becomes null when the socket is deleted. A plain pointer would dangle, and a new
    // socket at the same address would look like the old one.
    QPointer<DeskSocket> old = desk->socket();
    QTRY_VERIFY(desk->isConnected());

    // The two errors are used up by the next two POSTs; after them the normal route answers again.
    // With the successful POST from above, the errors are numbers two and three, and number four
    // succeeds.
    service().queueReplies("POST", devicesPath,
                           {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("down")),
                            Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("down"))});
    test::runTask(desk->registerDesk());
    QCOMPARE(desk->failures(), 1);
    QCOMPARE(desk->socket(), old.data());
    QVERIFY(desk->isConnected());
    // The first retry comes after 1 s and the second after 2 s, so the pause between registrations
    // doubles like the one of the socket.
    rig.scheduler.advance(1s);
    QCOMPARE(standIn_->waitForRequests("POST", devicesPath, 3).size(), 3);
    QTRY_COMPARE(desk->failures(), 2);
    rig.scheduler.advance(2s - 1ms);
    QCOMPARE(service().requestsTo("POST", devicesPath).size(), 3);
    rig.scheduler.advance(1ms);
    QCOMPARE(standIn_->waitForRequests("POST", devicesPath, 4).size(), 4);
    // The old socket is replaced only now that a registration has succeeded, and the success also
    // clears the count of failures.
    QTRY_VERIFY(desk->socket() != old.data());
    QCOMPARE(desk->failures(), 0);
    QTRY_VERIFY(desk->isConnected());
    // The server may see the new socket before the old one has gone, so the count is polled until
    // one is left.
    QTRY_COMPARE(service().sockets(rig.socketPath()).size(), 1);
  }

  // A default of starting with the system that cannot be applied is logged; no retry, the socket
  // stays, and the next registration tries it again.
  void failingAutostartDefaultKeepsTheSocket() {
    DeskRig rig(*standIn_);
    rig.autostart->fail = true;
    rig.signIn();
    const std::shared_ptr<DeskConnection> desk = rig.desk();
    // Must be set before the call that logs. Qt Test also fails the test if the message never
    // comes, so this line checks that the error is logged.
    QTest::ignoreMessage(QtDebugMsg, "[desk] đăng ký máy lỗi: autostart entry not writable");
    test::runTask(desk->registerDesk());
    QCOMPARE(rig.autostart->calls, 1);
    QVERIFY(standIn_->waitForSocket(rig.socketPath()));
    QTRY_VERIFY(desk->isConnected());
    // The hook's error does not count as a failed registration, which would have scheduled another
    // POST; the ten virtual minutes below show that none follows.
    QCOMPARE(desk->failures(), 0);

    QPointer<DeskSocket> socket = desk->socket();
    rig.scheduler.advance(10min);
    QCoreApplication::processEvents();
    QCOMPARE(service().requestsTo("POST", devicesPath).size(), 1);
    QCOMPARE(desk->socket(), socket.data());
    QVERIFY(desk->isConnected());

    rig.autostart->fail = false;
    test::runTask(desk->registerDesk());
    // A default that failed is tried again at the next registration. One that succeeded is not, as
    // registering twice quickly shows with its single call.
    QCOMPARE(rig.autostart->calls, 2);
  }

  // A desk message is routed as a push message; while the desk socket is connected the store
  // socket's new order raises no second notification.
  void deskMessagesNotifyAndSilenceTheStoreSocketsNewOrder() {
    DeskRig rig(*standIn_);
    rig.signIn();
    const std::shared_ptr<DeskConnection> desk = rig.desk();
    test::runTask(desk->registerDesk());
    ServerSocket* server = standIn_->waitForSocket(rig.socketPath());
    QVERIFY(server);
    QTRY_VERIFY(desk->isConnected());

    // Text that is not JSON is dropped and leaves the socket open: the message after it still
    // arrives, and it alone makes the count 1.
    server->sendText(QStringLiteral("not json"));
    server->sendJson(
        {{"title", "Đơn mới"}, {"body", "Bàn 3"}, {"data", {{"type", "NEW_ORDER"}, {"order_id", 1234567890123}}}});
    QTRY_COMPARE(rig.shown().size(), 1);
    QCOMPARE(rig.shown().first().title, QStringLiteral("Đơn mới"));
    QCOMPARE(rig.shown().first().body, QStringLiteral("Bàn 3"));
    // The number is larger than 32 bits can hold, and it has to become text digit by digit,
    // without an exponent or rounding, to name the right order.
    QCOMPARE(rig.shown().first().payload, QStringLiteral("1234567890123"));
    QVERIFY(rig.shown().first().urgent);

    const WsEvent newOrder{WsEventType::newOrder, {{"type", "NEW_ORDER"}, {"order_id", "o-2"}}};
    onStoreEvent(*rig.container, nullptr, newOrder);
    // Gives a notification that is raised late the chance to appear, so that the unchanged count
    // means something.
    QCoreApplication::processEvents();
    QCOMPARE(rig.shown().size(), 1);

    test::runTask(desk->unregisterDesk());
    // The same event now does notify. Without the desk socket the store socket is the only source
    // of the news, so the silence must end together with the connection.
    onStoreEvent(*rig.container, nullptr, newOrder);
    QTRY_COMPARE(rig.shown().size(), 2);
    QCOMPARE(rig.shown().last().payload, QStringLiteral("o-2"));
  }

 private:
  devservice::DevService& service() { return standIn_->service(); }

  std::unique_ptr<StandIn> standIn_;
};

CORVEL_TEST(DeskConnectionTest);

#include "tst_desk_connection.moc"
