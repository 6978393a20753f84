/*
 * Tests a banner that turns two inputs, whether the device is online and the state of the store
 * socket, into one of three kinds: offline, reconnecting or none. BannerScreen lays it over a
 * fixture's window with a recording service behind it. The tests push a state in, let the fixture
 * settle, then read the kind and the widgets. A press on retry is judged by the store id recorded
 * or by the error that reaches the uncaught-error handler.
 */
#include "app/auth/no_store_joined_exception.h"
#include "app/auth/session_services.h"
#include "app/services/connection_banner.h"
#include "app/services/store_events.h"
#include "platform/async/uncaught_error.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace {

class RecordingSessionServices final : public SessionServices {
 public:
  // Records the id without calling the base, so a retry opens no connection here.
  void startStoreSocket(QString storeId) override { started << storeId; }
  QStringList started;
};

struct BannerScreen {
  explicit BannerScreen(bool signedIn = true, bool withStore = true)
      : services(std::make_shared<RecordingSessionServices>()), app(options(signedIn, withStore, services)) {
    banner = new ConnectionBanner(app.window.get());
    banner->setGeometry(0, 0, app.window->width(), 60);
    banner->show();
    // The banner is placed by hand, not through a layout, so it is raised above the window's other
    // children.
    banner->raise();
    app.settle();
  }
  static ScreenOptions options(bool signedIn, bool withStore, const std::shared_ptr<SessionServices>& services) {
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    options.signedIn = signedIn;
    options.withStore = withStore;
    options.overrides.push_back(sessionServicesProvider.overrideWithValue(services));
    return options;
  }
  void setSocket(WsConnectionState state) {
    app.container->notifier(storeSocketStateProvider).set(state);
    app.settle();
  }

  // Declared before app because app's options take this pointer, and members are initialised in
  // declaration order.
  std::shared_ptr<RecordingSessionServices> services;
  ScreenFixture app;
  ConnectionBanner* banner;
};

}  // namespace

class ConnectionBannerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  void showsTheConnection_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<WsConnectionState>("socket");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    using Kind = ConnectionBanner::Kind;
    QTest::newRow("offline") << false << WsConnectionState::disconnected << int(Kind::offline)
                             << QStringLiteral("No internet connection");
    // Being offline outranks the socket: even a connected one gives the offline text.
    QTest::newRow("offline while connected")
        << false << WsConnectionState::connected << int(Kind::offline) << QStringLiteral("No internet connection");
    QTest::newRow("reconnecting") << true << WsConnectionState::connecting << int(Kind::reconnecting)
                                  << QStringLiteral("Reconnecting to server…");
    // While online, a disconnected socket and a connecting one give the same kind and text.
    QTest::newRow("socket down") << true << WsConnectionState::disconnected << int(Kind::reconnecting)
                                 << QStringLiteral("Reconnecting to server…");
    // The empty text is never compared, as the test returns once it has seen the bar hidden.
    QTest::newRow("connected") << true << WsConnectionState::connected << int(Kind::none) << QString();
  }
  void showsTheConnection() {
    QFETCH(bool, online);
    QFETCH(WsConnectionState, socket);
    QFETCH(int, kind);
    QFETCH(QString, text);
    BannerScreen screen;
    screen.app.platform.connectivity().setOnline(online);
    screen.setSocket(socket);
    QCOMPARE(int(screen.banner->kind()), kind);
    QWidget* bar = screen.app.find(QStringLiteral("connection-banner-bar"));
    QCOMPARE(bar->isVisible(), kind != int(ConnectionBanner::Kind::none));
    if (kind == int(ConnectionBanner::Kind::none)) return;
    QCOMPARE(screen.app.find<QLabel>(QStringLiteral("connection-banner-text"))->text(), text);
    QCOMPARE(screen.app.find(QStringLiteral("connection-banner-retry"))->isVisible(),
             kind == int(ConnectionBanner::Kind::reconnecting));
  }

  // No network, then Wi-Fi back while the socket reconnects, then connected.
  void followsChanges() {
    BannerScreen screen;
    screen.app.platform.connectivity().setOnline(false);
    screen.setSocket(WsConnectionState::connecting);
    QCOMPARE(screen.banner->kind(), ConnectionBanner::Kind::offline);
    screen.app.platform.connectivity().setOnline(true);
    // No setSocket follows to settle this change. The socket is still connecting from before, so
    // the kind moves from offline to reconnecting without a new socket state.
    screen.app.settle();
    QCOMPARE(screen.banner->kind(), ConnectionBanner::Kind::reconnecting);
    screen.setSocket(WsConnectionState::connected);
    QCOMPARE(screen.banner->kind(), ConnectionBanner::Kind::none);
  }

  void retryStartsTheSocket_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("withStore");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("noStoreError");
    QTest::newRow("with a store") << true << true << QStringList{QStringLiteral("store-demo")} << false;
    // Signed out, a retry starts nothing even with a store, and raises no missing-store error.
    QTest::newRow("signed out") << false << true << QStringList{} << false;
    // Signed in without a store, a retry has no id to start with and ends in
    // NoStoreJoinedException.
    QTest::newRow("without a store") << true << false << QStringList{} << true;
  }
  void retryStartsTheSocket() {
    QFETCH(bool, signedIn);
    QFETCH(bool, withStore);
    QFETCH(QStringList, started);
    QFETCH(bool, noStoreError);
    bool sawNoStore = false;
    const platform::UncaughtErrorHandler previous =
        platform::setUncaughtErrorHandler([&sawNoStore](const QString&, std::exception_ptr error) {
          // An exception_ptr gives up its type only when rethrown. Other errors are swallowed here
          // and leave the flag false.
          try {
            std::rethrow_exception(error);
          } catch (const NoStoreJoinedException&) {
            sawNoStore = true;
          } catch (...) {
          }
        });
    {
      // The inner block destroys the screen before the previous handler is put back, so an error
      // from its teardown still comes to the test's handler.
      BannerScreen screen(signedIn, withStore);
      // The retry link belongs to the reconnecting kind, which a disconnected socket gives while
      // online.
      screen.setSocket(WsConnectionState::disconnected);
      QVERIFY(screen.app.click(QStringLiteral("connection-banner-retry")));
      screen.app.settle();
      QCOMPARE(screen.services->started, started);
    }
    platform::setUncaughtErrorHandler(previous);
    QCOMPARE(sawNoStore, noStoreError);
  }
};

CORVEL_TEST(ConnectionBannerTest);

#include "tst_connection_banner.moc"
