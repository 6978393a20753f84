/*
 * Runs the app's root widget against fakes and checks when it starts its services, what it shows
 * and how it reacts to events. A test builds a Services value, whose container hands out the
 * fakes, and then a StaffApp on that container. The fakes append a word to one shared list as the
 * root calls them, so comparing that list checks the calls and their order together. Start-up
 * waits for the event loop, so a test must turn the loop before it looks for steps, and may set
 * failures or change state before that. The router and the store's event sink reach the tests
 * through function-local statics, which outlive a single test.
 */
#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/session_gate.h"
#include "app/auth/session_init.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/desktop/desktop_shell.h"
#include "app/features/attendance/presence_heartbeat.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/overdue_order_bell.h"
#include "app/root/staff_app.h"
#include "app/router/router_provider.h"
#include "app/services/bell_player.h"
#include "app/services/local_notification_service.h"
#include "app/services/push_service.h"
#include "app/services/store_events.h"
#include "app/services/system_status.h"
#include "app/ui/splash/splash_screen.h"
#include "platform/reactive/provider_container.h"
#include "platform/storage/in_memory_preferences.h"
#include "platform/storage/in_memory_secure_store.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <optional>
#include <stdexcept>

using namespace corvel;

namespace {

// What the root asked of the services, in order.
struct Record {
  // Appended to by the fakes and compared as a whole list, so a repeated, extra or reordered call
  // makes a comparison fail.
  QStringList steps;
};

// Turns the two calls into words. The record is borrowed, so it must outlive whatever the
// container builds from this class.
class RecordingSystemStatus final : public SystemStatusNotifier {
 public:
  explicit RecordingSystemStatus(Record* record) : record_(record) {}
  void setSignedIn(bool signedIn) override { record_->steps << (signedIn ? "signed in" : "signed out"); }
  void start() override { record_->steps << "status poll"; }

 private:
  Record* record_;
};

class RecordingHeartbeat final : public PresenceHeartbeat {
 public:
  explicit RecordingHeartbeat(Record* record) : record_(record) {}
  void start() override { record_->steps << "heartbeat"; }

 private:
  Record* record_;
};

class RecordingNotifications final : public LocalNotificationService {
 public:
  // The real base class gets the fake platform's notifier, so only the set-up is replaced and a
  // tap on the fake still travels through the service's own code.
  RecordingNotifications(Record* record, platform::DesktopNotifier& notifier)
      : LocalNotificationService(notifier, QStringLiteral("Mở")), record_(record) {}
  QCoro::Task<> ensureInitialized() override {
    // Recorded before the throw, so a failing set-up leaves the same step in the list as a
    // successful one, and the failure test can expect the usual order.
    record_->steps << "notifications init";
    // The co_return below makes this a coroutine, so the exception is held in the task and
    // rethrown to whoever awaits it, not thrown at the call itself.
    if (fail) throw std::runtime_error("toast set-up refused");
    co_return;
  }
  // Read when the set-up runs, not when the object is built: a test can set it on a finished
  // Services as long as the event loop has not yet reached the start-up.
  bool fail = false;

 private:
  Record* record_;
};

class RecordingPush final : public PushService {
 public:
  explicit RecordingPush(Record* record) : record_(record) {}
  QCoro::Task<> init() override {
    // As with the notifications, the step comes before the throw, so the list shows that the
    // set-up was tried even when it fails.
    record_->steps << "push init";
    if (fail) throw std::runtime_error("no messaging client");
    co_return;
  }
  bool fail = false;

 private:
  Record* record_;
};

class RecordingBell final : public BellPlayer {
 public:
  RecordingBell(Record* record, platform::AudioPlayer& player) : BellPlayer(player), record_(record) {}
  // Completes without touching the player, so the step that follows never waits for a sound to
  // load.
  QCoro::Task<> preloadBell() override {
    record_->steps << "bell preload";
    co_return;
  }

 private:
  Record* record_;
};

// The session's resume ends in the store socket: restarted when it is not connected.
class RecordingSessionServices final : public SessionServices {
 public:
  void restartStoreSocket() override { ++resumes; }
  // A plain count rather than a word in the record: resumes are counted apart from the start-up
  // steps.
  int resumes = 0;
};

// The session's API on the root's tests: the resume's permission fetch answers at once; nothing
// else is asked of it here.
class QuietAuthApi final : public AuthApi {
 public:
  // Without a co_return this is an ordinary function, so an unexpected call throws at the call
  // itself, before there is a task to await. The other refusing methods work the same way.
  QCoro::Task<MeResult> fetchMe() override { throw std::logic_error("not asked here"); }
  // An empty permission set, given without suspending, so a resume can go on to the socket with no
  // network answer to arrange.
  QCoro::Task<PermissionSet> fetchPermissions() override { co_return PermissionSet{}; }
  QCoro::Task<> postLogout(QString) override { co_return; }
  QCoro::Task<> postLogoutAll() override { co_return; }
  QCoro::Task<LoginResult> postLogin(QString, QString) override { throw std::logic_error("not asked here"); }
  QCoro::Task<LoginResult> postGoogleLogin(QString) override { throw std::logic_error("not asked here"); }
  QCoro::Task<> postBiometricRevoke(QString) override { co_return; }
  QCoro::Task<QList<Workplace>> fetchWorkplaces() override { co_return QList<Workplace>{}; }
  QCoro::Task<LoginResult> postSwitchWorkplace(QString) override { throw std::logic_error("not asked here"); }

  // Google on the desktop
  QCoro::Task<std::optional<QString>> fetchGoogleDesktopClientId() override { co_return std::nullopt; }
  QCoro::Task<QString> exchangeGoogleDesktopCode(QString, QString, QString) override {
    throw std::logic_error("not asked here");
  }

  // Registration
  QCoro::Task<LoginResult> postRegisterWorker(QString, QString, QString, QString, bool, bool) override {
    throw std::logic_error("not asked here");
  }
  QCoro::Task<OAuthStartResult> postOAuthStart(OAuthProvider, QString) override {
    throw std::logic_error("not asked here");
  }
  QCoro::Task<LoginResult> postAppleLogin(QString) override { throw std::logic_error("not asked here"); }
  QCoro::Task<EmailVerificationResult> sendEmailVerification(QString) override {
    throw std::logic_error("not asked here");
  }
  QCoro::Task<> postVerifyEmail(QString, QString) override { throw std::logic_error("not asked here"); }
  QCoro::Task<LoginResult> postRegisterWorkerOAuth(QString, QString, QString, QString, bool, bool) override {
    throw std::logic_error("not asked here");
  }
};

// A free coroutine and not a coroutine lambda: the pointer is copied into the coroutine's own
// frame, so the task does not depend on the lambda that called it staying alive.
QCoro::Task<QList<Order>> recordLiveOrders(Record* record) {
  record->steps << "live orders";
  co_return QList<Order>{};
}

// The parent passed in owns the new widget. Routes that use this builder are told apart by the
// router's location, since their pages look alike.
QWidget* plainPage(const platform::RouterState&, QWidget* parent) { return new QWidget(parent); }

// The store's events as a test sends them: the sink of the container built last.
std::optional<platform::EventSink<WsEvent>>& storeEventSink() {
  // Empty until a container first connects its store events. Building the next one replaces the
  // sink, so a test must create its own root before it uses this.
  static std::optional<platform::EventSink<WsEvent>> sink;
  return sink;
}
// Keeps the sink and sends nothing itself, so events occur just when a test adds them.
void connectTestStoreEvents(platform::Ref, platform::EventSink<WsEvent> sink) { storeEventSink() = std::move(sink); }

// A page that reaches the text object and the container while it is constructed, as every screen
// may: it records what it found.
class ProbePage final : public QLabel {
 public:
  // The parent is handed to QLabel first, so both lookups in the body already start from a widget
  // with its place in the tree. Without that they could not reach the root's scopes.
  explicit ProbePage(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("probe-page"));
    setText(l10nOf(this).text({"Xin chào", "Hello"}));  // throws outside the scope
    container = platform::providerContainerOf(this);
  }
  // Borrowed, and kept only so that a test can compare its address with the container it made.
  platform::ProviderContainer* container = nullptr;
};

// The router's factory takes nothing but a Ref, so a test passes the starting path through this
// static. It has to be set before the root is built and put back afterwards, or later tests would
// start on the wrong page.
QString& firstTestLocation() {
  static QString location = QStringLiteral("/splash");
  return location;
}

// The splash, an order, the tables and the probe.
std::shared_ptr<platform::Router> testRouter(platform::Ref) {
  platform::RouterConfig config;
  // Copied when the router is built; changing the static later does not move an existing router.
  config.initialLocation = firstTestLocation();
  platform::Route splash;
  splash.path = QStringLiteral("/splash");
  splash.builder = [](const platform::RouterState&, QWidget* parent) -> QWidget* { return new SplashScreen(parent); };
  platform::Route order;
  // The last segment is a parameter: "/orders/42" matches with orderId "42". A slash inside an id
  // has to be encoded to stay within that one segment.
  order.path = QStringLiteral("/orders/:orderId");
  order.builder = plainPage;
  platform::Route tables;
  tables.path = QStringLiteral("/tables");
  tables.builder = plainPage;
  platform::Route probe;
  probe.path = QStringLiteral("/probe");
  probe.builder = [](const platform::RouterState&, QWidget* parent) -> QWidget* { return new ProbePage(parent); };
  config.routes = {splash, order, tables, probe};
  config.startWithWidget = true;
  return std::make_shared<platform::Router>(std::move(config));
}

// The session's list of overrides on the two stores, then the test's own.
std::vector<platform::Override> withSession(platform::SecureStore& secureStore, platform::Preferences& preferences,
                                            std::vector<platform::Override> own) {
  std::vector<platform::Override> all = sessionOverrides(makeSessionStores(secureStore, preferences));
  // The test's entries go behind the session's, so the list keeps the session's order first and
  // then the order written in the test.
  for (platform::Override& entry : own) all.push_back(std::move(entry));
  return all;
}

// A container whose services record into `record`.
struct Services {
  // Member order matters here. The fakes hold raw pointers to the record, so it is declared first
  // and destroyed last.
  Record record;
  test::FakePlatform platform;
  // Kept under its concrete type so that tests can set the failure flag and read the callbacks,
  // while the container receives the same object through its base class.
  std::shared_ptr<RecordingNotifications> notifications =
      std::make_shared<RecordingNotifications>(&record, platform.desktopNotifier());
  std::shared_ptr<RecordingPush> push = std::make_shared<RecordingPush>(&record);
  std::shared_ptr<RecordingSessionServices> session = std::make_shared<RecordingSessionServices>();
  platform::InMemorySecureStore secureStore;
  platform::InMemoryPreferences preferences;
  // Declared last: its overrides use the members above while it is constructed, and it is
  // destroyed before them, so nothing it holds outlives the stores, the platform or the record.
  platform::ProviderContainer container;

  // No value stands for a user who has not chosen a language. Several overrides capture this
  // object's address, so a Services must stay where it was built and not be copied or moved.
  explicit Services(std::optional<QLocale> initial = std::nullopt)
      : container(withSession(
            secureStore, preferences,
            {
                initialLocaleProvider.overrideWithValue(initial),
                platformRegistryProvider.overrideWithValue(&platform.registry()),
                storeEventsProvider.overrideWith(connectTestStoreEvents),
                routerProvider.overrideWith(testRouter),
                systemStatusProvider.overrideWith([this] { return std::make_unique<RecordingSystemStatus>(&record); }),
                presenceHeartbeatProvider.overrideWith(
                    [this] { return std::make_unique<RecordingHeartbeat>(&record); }),
                localNotificationServiceProvider.overrideWithValue(
                    std::shared_ptr<LocalNotificationService>(notifications)),
                pushServiceProvider.overrideWithValue(std::shared_ptr<PushService>(push)),
                bellPlayerProvider.overrideWithValue(
                    std::shared_ptr<BellPlayer>(std::make_shared<RecordingBell>(&record, platform.audio()))),
                liveOrdersProvider.overrideWith([this] {
                  // The notifier is the real one with only its fetch replaced, so the step is
                  // recorded when the orders are actually fetched, not when the provider is merely
                  // set up.
                  return std::make_unique<LiveOrdersNotifier>(
                      [this](platform::Ref) { return recordLiveOrders(&record); });
                }),
                sessionServicesProvider.overrideWithValue(std::shared_ptr<SessionServices>(session)),
                authApiProvider.overrideWithValue(std::static_pointer_cast<AuthApi>(std::make_shared<QuietAuthApi>())),
            })) {}
};

// The full start-up of a root whose session is not signed in, seven steps in all. Tests use it as
// the expected list and also its size, to know when the start-up has run to its end.
const QStringList bootstrapOrder{"signed out",   "status poll",        "heartbeat", "live orders",
                                 "bell preload", "notifications init", "push init"};

// A view below the root that builds its text from the root's language, as every screen does: once
// it has its parent, and again on every change of language.
class GreetingLabel final : public QLabel {
 public:
  // Made without a parent on purpose: the first text is then built at the moment the root takes
  // the label in, which is where the scopes become reachable.
  GreetingLabel() = default;
  // Lets a test tell one rebuild from several; the text alone would look the same.
  int builds = 0;

 protected:
  bool event(QEvent* event) override {
    // ParentChange also arrives when a widget is taken out of its parent. The parent check skips
    // that case, where there would be no scope to read the text from.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::LocaleChange) && parentWidget()) {
      ++builds;
      setText(l10nOf(this).text({"Xin chào", "Hello"}));
    }
    // Passed on in both cases, so the label still lays out and repaints itself as usual.
    return QLabel::event(event);
  }
};

// The steps the root had asked for when the first paint of a window began.
class FirstPaintProbe final : public QObject {
 public:
  FirstPaintProbe(QWidget* window, const Record* record) : window_(window), record_(record) {
    // Installed on the application, so paints of child widgets are seen too, whichever widget of
    // the window is painted first.
    qApp->installEventFilter(this);
  }
  ~FirstPaintProbe() override { qApp->removeEventFilter(this); }
  std::optional<QStringList> stepsAtFirstPaint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter runs before the event is delivered, so this is the state before the frame is drawn.
    // Paints in other windows are passed over, and once a list is held later paints change
    // nothing.
    if (!stepsAtFirstPaint && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      // A copy, so steps added after this paint do not slip into the snapshot.
      stepsAtFirstPaint = record_->steps;
    }
    // False lets the event go on to its widget; true would swallow the paint.
    return false;
  }

 private:
  QWidget* window_;
  const Record* record_;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test but fills the rows
// for the slot of the same name, which then runs once per row, so the two names must be changed
// together.
class StaffAppTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The first page and every later one: the router builds them inside the root's scopes.
  void pagesFindTheTextObjectAndTheContainerWhileConstructed_data() {
    QTest::addColumn<bool>("first");
    QTest::newRow("first page") << true;
    QTest::newRow("a later page") << false;
  }
  // Dialogs, sheets and toasts open over the window that holds the root.
  void theWindowAroundTheRootCarriesItsScopes() {
    Services services(QLocale(QLocale::English));
    // Declared after the services and therefore destroyed first, taking the root it owns with it
    // while the container still exists.
    QWidget window;
    new StaffApp(services.container, &window);
    // Asked of the outer window and not of the root: the root has to put its scopes on the window
    // that holds it, not just on itself.
    QCOMPARE(platform::providerContainerOf(&window), &services.container);
    QCOMPARE(l10nOf(&window).localeName(), QStringLiteral("en"));
  }

  void pagesFindTheTextObjectAndTheContainerWhileConstructed() {
    QFETCH(bool, first);
    // In the first row the probe is the page the router starts with; in the second the router
    // starts on the splash and goes to the probe later. Both must find the scopes.
    firstTestLocation() = first ? QStringLiteral("/probe") : QStringLiteral("/splash");
    Services services(QLocale(QLocale::English));
    StaffApp root(services.container);  // builds the router, and its first page
    // Put back before the first check, because a failing QVERIFY or QCOMPARE returns from the test
    // at once and would leave the changed path behind.
    firstTestLocation() = QStringLiteral("/splash");
    const std::shared_ptr<platform::Router> router = services.container.read(routerProvider);
    if (!first) router->go(QStringLiteral("/probe"));
    // ProbePage has no Q_OBJECT, so qobject_cast cannot be used for it. Another page on top gives
    // null and stops the test on the next line.
    auto* probe = dynamic_cast<ProbePage*>(router->topPage());
    QVERIFY(probe);
    QCOMPARE(probe->text(), QStringLiteral("Hello"));
    QCOMPARE(probe->container, &services.container);
  }

  void bootstrapRunsOnceOnTheTurnAfterTheRoot() {
    Services services;
    StaffApp root(services.container);
    // The event loop has not turned since the root was built, so a step found here would have run
    // inside the constructor.
    QVERIFY(services.record.steps.isEmpty());  // nothing during the build
    QVERIFY(!root.bootstrapStarted());
    QVERIFY(!root.isVisible());  // never shown, as with "--hidden"

    // Turns the event loop until the lists match or the time runs out.
    QTRY_COMPARE(services.record.steps, bootstrapOrder);
    QVERIFY(root.bootstrapStarted());
    QVERIFY(root.overdueOrderBell() && root.overdueOrderBell()->isRunning());
    QVERIFY(services.notifications->openOrderCallback());
    QVERIFY(services.notifications->openRouteCallback());
    QVERIFY(services.push->openOrderCallback());
    QVERIFY(services.push->openRouteCallback());

    // Further turns give a second start-up the chance to show itself; the list would then be
    // longer than the expected one.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCOMPARE(services.record.steps, bootstrapOrder);
  }

  // Shown before its turn comes (as the runner shows it): nothing starts while the window shows a
  // splash (the gate's, while the session is not settled, or the router's until it leaves it),
  // however often it is painted; everything right after the first frame of the session's page, so
  // that the page the user sees first waits for none of it.
  void aShownRootStartsTheServicesAfterTheFirstFrameOfTheSessionsPage_data() {
    // An AuthStatus carried as a number and cast back in the test.
    QTest::addColumn<int>("settled");
    QTest::addColumn<QString>("location");  // where the router goes once settled; empty: nowhere
    QTest::newRow("signed out") << int(AuthStatus::unauthenticated) << "/tables";
    // With no location the router stays on its splash, and the services must start all the same:
    // this status counts as settled without a change of route.
    QTest::newRow("restore failed") << int(AuthStatus::khongKhoiPhucDuoc) << QString();
  }
  void aShownRootStartsTheServicesAfterTheFirstFrameOfTheSessionsPage() {
    QFETCH(int, settled);
    QFETCH(QString, location);
    Services services;
    QWidget window;
    window.resize(320, 240);
    auto* root = new StaffApp(services.container, &window);
    // Set up after the root but before the window is shown, so the very first paint cannot be
    // missed.
    const FirstPaintProbe splashFrame(&window, &services.record);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(splashFrame.stepsAtFirstPaint);
    // Forces another paint at once: a second frame of the splash must not count as the session's
    // page.
    window.repaint();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QVERIFY(services.record.steps.isEmpty());
    QVERIFY(!root->bootstrapStarted());

    services.container.notifier(authStatusProvider).set(static_cast<AuthStatus>(settled));
    if (!location.isEmpty()) {
      // Settled, with the router still on its splash: that is no page of the session's yet.
      window.repaint();
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      QVERIFY(!root->bootstrapStarted());
      platform::Router& router = *services.container.read(routerProvider);
      router.setAnimationsEnabled(false);
      router.go(location);
    }
    // (A signed-out page may read the live orders itself: only the root's own steps count here.)
    const QStringList before = services.record.steps;
    const FirstPaintProbe pageFrame(&window, &services.record);
    // The push set-up is the last step of the start-up, so finding it at the end means the whole
    // sequence has run.
    QTRY_VERIFY(services.record.steps.endsWith(QStringLiteral("push init")));
    // Equal lists mean that nothing was added between the snapshot and the first paint of the
    // page, so the services began only after that frame had started.
    QCOMPARE(pageFrame.stepsAtFirstPaint, std::optional<QStringList>(before));
    QVERIFY(root->bootstrapStarted());
    QVERIFY(services.notifications->openOrderCallback() && services.push->openRouteCallback());
    QVERIFY(root->overdueOrderBell() && root->overdueOrderBell()->isRunning());
  }

  void theSystemStatusHearsEveryAuthChange() {
    Services services;
    StaffApp root(services.container);
    QTRY_COMPARE(services.record.steps.size(), bootstrapOrder.size());
    // Drops the start-up steps, including its own "signed out", so that only the two changes below
    // are compared.
    services.record.steps.clear();
    services.container.notifier(authStatusProvider).set(AuthStatus::authenticated);
    services.container.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
    // Compared without turning the loop: both changes must reach the service within the set calls,
    // in order and without being merged into the last one.
    QCOMPARE(services.record.steps, (QStringList{"signed in", "signed out"}));
  }

  void setUpFailuresAreLoggedAndSwallowed_data() {
    QTest::addColumn<bool>("notificationsFail");
    QTest::addColumn<bool>("pushFails");
    QTest::newRow("notifications") << true << false;
    QTest::newRow("push") << false << true;
    QTest::newRow("both") << true << true;
  }
  void setUpFailuresAreLoggedAndSwallowed() {
    QFETCH(bool, notificationsFail);
    QFETCH(bool, pushFails);
    Services services;
    // Set before the root exists, so the flags are in place whenever the start-up runs.
    services.notifications->fail = notificationsFail;
    services.push->fail = pushFails;
    // Does two jobs: it keeps the expected line out of the output, and it fails the test if the
    // line never comes, which is how the logging is checked.
    if (notificationsFail) QTest::ignoreMessage(QtDebugMsg, "[notif] init lỗi: toast set-up refused");
    if (pushFails) QTest::ignoreMessage(QtDebugMsg, "[fcm] init lỗi: no messaging client");
    StaffApp root(services.container);
    QTRY_COMPARE(services.record.steps, bootstrapOrder);  // push set-up runs after a failed one
    // The step is recorded before the throw, so the list can match before the failure has been
    // handled; this gives what remains its turn.
    QCoreApplication::processEvents();
  }

  void aRootGoneBeforeItsTurnStartsNothing() {
    Services services;
    { StaffApp root(services.container); }
    // Turns the loop past the moment the start-up was due. The container is still alive here, so a
    // call left behind by the root would find its services and be recorded.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QVERIFY(services.record.steps.isEmpty());
  }

  void theRootIsVietnameseUntilALanguageIsChosen_data() {
    QTest::addColumn<std::optional<QLocale>>("initial");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << std::optional<QLocale>() << "Xin chào"
                          << "Corvel Nhân viên";
    QTest::newRow("vi") << std::optional<QLocale>(QLocale(QLocale::Vietnamese)) << "Xin chào"
                        << "Corvel Nhân viên";
    QTest::newRow("en") << std::optional<QLocale>(QLocale(QLocale::English)) << "Hello"
                        << "Corvel Staff";
  }
  void theRootIsVietnameseUntilALanguageIsChosen() {
    QFETCH(std::optional<QLocale>, initial);
    QFETCH(QString, greeting);
    QFETCH(QString, title);
    Services services(initial);
    StaffApp root(services.container);
    auto* label = new GreetingLabel;
    // Gives the label its parent, and so its first text, within this call; the checks below need
    // no wait.
    root.setRoutedPage(label);
    QCOMPARE(label->text(), greeting);
    QCOMPARE(appTitle(label), title);
    // Qt falls back to the application name while no display name is set, so equality shows that
    // the root leaves the translated title to appTitle and sets neither the global name nor its
    // own window title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QVERIFY(root.windowTitle().isEmpty());
  }

  void setLocaleSwitchesTheTextsInPlace() {
    Services services;
    StaffApp root(services.container);
    auto* label = new GreetingLabel;
    root.setRoutedPage(label);
    QCOMPARE(label->text(), "Xin chào");
    // Taken after the first build, so the check further down counts the language change alone:
    // exactly one rebuild, not one per scope or per widget passed on the way.
    const int builds = label->builds;

    services.container.notifier(localeProvider).setLocale(QLocale(QLocale::English));
    QTRY_COMPARE(label->text(), "Hello");
    QCOMPARE(root.routedPage(), label);  // the same view, not a new one
    QCOMPARE(label->builds, builds + 1);
    QCOMPARE(appTitle(&root), "Corvel Staff");
  }

  void theRouterShowsTheSplashFirst() {
    Services services;
    StaffApp root(services.container);
    const std::shared_ptr<platform::Router> router = services.container.read(routerProvider);
    QCOMPARE(router->location(), "/splash");
    // The root holds the router's own widget as its routed page; the router changes pages inside
    // it, and the root does not swap it on navigation.
    QCOMPARE(root.routedPage(), router->widget());
    QVERIFY(root.findChild<SplashScreen*>());
  }

  void notificationTapsNavigateTheRouter_data() {
    QTest::addColumn<bool>("push");
    QTest::newRow("notification service") << false;
    QTest::newRow("push service") << true;
  }
  void notificationTapsNavigateTheRouter() {
    QFETCH(bool, push);
    Services services;
    StaffApp root(services.container);
    // The callbacks are set during the start-up, so they are read only after it. The flag alone
    // says that it began; the number of steps says that it reached the last one.
    QTRY_VERIFY(root.bootstrapStarted() && services.record.steps.size() == bootstrapOrder.size());
    const OpenOrderCallback openOrder =
        push ? services.push->openOrderCallback() : services.notifications->openOrderCallback();
    const OpenRouteCallback openRoute =
        push ? services.push->openRouteCallback() : services.notifications->openRouteCallback();
    platform::Router& router = *services.container.read(routerProvider);
    router.setAnimationsEnabled(false);

    openOrder("42");
    QTRY_COMPARE(router.location(), "/orders/42");
    QVERIFY(router.canPop());  // pushed: Back returns to where the user was
    // Going replaces the stack, so the order pushed above, and the splash beneath it, are no
    // longer there to return to.
    openRoute("/tables");
    QTRY_COMPARE(router.location(), "/tables");
    QVERIFY(!router.canPop());  // gone there
  }

  // The root hears the store's events for as long as it lives: a new order becomes a desktop
  // notification in the root's language.
  void theRootTurnsStoreEventsIntoNotifications() {
    Services services;
    // Belongs to the services, so it can still be read after the root in the inner block is gone.
    test::FakeDesktopNotifier& notifier = services.platform.desktopNotifier();
    {
      StaffApp root(services.container);
      QVERIFY(storeEventSink() && storeEventSink()->isOpen());
      storeEventSink()->add(WsEvent{WsEventType::newOrder, {{"type", "new_order"}, {"order_id", "o-9"}}});
      QTRY_COMPARE(notifier.shown.size(), 1);
      QCOMPARE(notifier.shown[0].title, "Corvel Nhân viên");
      // The payload is the bare order id, the same form that a tap hands back for opening the
      // order.
      QCOMPARE(notifier.shown[0].payload, "o-9");
      QVERIFY(notifier.shown[0].urgent);
    }
    // The sink may be closed along with its listener, so it is asked first. If it is still open,
    // the second event must reach nobody.
    if (storeEventSink()->isOpen()) {
      storeEventSink()->add(WsEvent{WsEventType::newOrder, {{"type", "new_order"}, {"order_id", "o-10"}}});
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Still the one from "o-9"; a second entry would mean that something of the root kept
    // listening after its end.
    QCOMPARE(notifier.shown.size(), 1);
  }

  // A tap on a desktop notification, from the notifier through the service to the router: the
  // window comes to the front first, then a route is gone to and an order id pushed as one segment.
  void aTappedNotificationOpensItsScreen_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("route") << "/tables"
                           << "/tables" << QString() << false;
    QTest::newRow("order id") << "42"
                              << "/orders/42"
                              << "42" << true;
    // The slash becomes %2F and the question mark %3F, so the id stays one segment and starts no
    // query. The router decodes it again, which is why the parameter reads "a/b?c" while the
    // location shows the encoded form.
    QTest::newRow("order id holding a slash") << "a/b?c"
                                              << "/orders/a%2Fb%3Fc"
                                              << "a/b?c" << true;
    // An empty payload moves the router nowhere, yet the window still comes to the front.
    QTest::newRow("empty") << ""
                           << "/splash" << QString() << false;
  }
  void aTappedNotificationOpensItsScreen() {
    QFETCH(QString, payload);
    QFETCH(QString, location);
    QFETCH(QString, orderId);
    QFETCH(bool, pushed);
    Services services;
    // Run to its end before the root is built, and declared before it, so the shell is in place
    // for the tap and outlives the root.
    const std::unique_ptr<DesktopShell> shell = test::runTask(
        setUpDesktopShell(services.platform.registry(), {}, QStringLiteral("Mở"), QStringLiteral("Thoát")));
    StaffApp root(services.container);
    QTRY_VERIFY(root.bootstrapStarted() && services.record.steps.size() == bootstrapOrder.size());
    platform::Router& router = *services.container.read(routerProvider);
    router.setAnimationsEnabled(false);

    services.platform.desktopNotifier().tap(payload);
    QCOMPARE(services.platform.windowManager().focusCount, 1);  // at once, whatever the payload
    QTRY_COMPARE(router.location(), location);
    QCOMPARE(router.state().pathParameter(QStringLiteral("orderId")), orderId);
    QCOMPARE(router.canPop(), pushed);
  }

  void theRoutedPageSitsInsideTheLayers() {
    Services services;
    StaffApp root(services.container);
    auto* page = new QWidget;
    root.setRoutedPage(page);
    QStringList layers;
    // Climbs from the page to the root, so the list below reads from the innermost layer outwards.
    for (QWidget* w = page->parentWidget(); w && w != &root; w = w->parentWidget()) {
      layers << QString::fromLatin1(w->metaObject()->className());
    }
    // The order is the rule being kept: a gate further out can cover everything inside it, so the
    // password gate encloses the session gate, and that one encloses the tour and the page. Moving
    // a layer changes who covers whom.
    QCOMPARE(layers, (QStringList{"QWidget", "corvel::ShiftNotificationBridge", "corvel::WelcomeTourGate",
                                  "corvel::SessionGate", "corvel::MustChangePasswordGate", "QWidget"}));
    // Until the session is settled the gate covers the page with the splash screen.
    auto* gate = root.findChild<SessionGate*>();
    QVERIFY(gate->findChild<SplashScreen*>("splash-screen"));
    services.container.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
    QCOMPARE(page->parentWidget()->objectName(), "routed-page-area");
    QVERIFY(root.findChild<QWidget*>("app-background"));

    // A QPointer turns null when its object is destroyed. It is checked without turning the loop,
    // so the root must delete the old page within setRoutedPage; a plain pointer to that page is
    // dangling afterwards.
    QPointer<QWidget> replaced(page);
    root.setRoutedPage(nullptr);
    QVERIFY(!replaced);
    QCOMPARE(root.routedPage(), nullptr);
  }

  void theBackgroundIsTheAppsColour() {
    Services services;
    StaffApp root(services.container);
    root.resize(200, 120);
    // Renders the widget without showing it, so no window system has to draw it. The point read
    // below is the middle of the 200 by 120 area.
    const QImage picture = root.grab().toImage();
    QCOMPARE(picture.pixelColor(100, 60), QColor::fromRgba(StaffApp::backgroundColor));
  }

  // Back in front after being inactive or hidden: once each time; the first activation at start is
  // not a return.
  void resumedIsBecomingActiveAgain() {
    Services services;
    StaffApp root(services.container);
    // A resume only acts for a signed-in staff member.
    Staff staff;
    staff.id = QStringLiteral("staff-1");
    services.container.notifier(currentStaffProvider).setCurrentStaff(staff);
    // Emits Qt's signal directly, which reaches the listeners but leaves the state that
    // QGuiApplication reports unchanged.
    const auto tell = [](Qt::ApplicationState state) { Q_EMIT qApp->applicationStateChanged(state); };
    // For counts that must not grow: a waiting comparison would pass at once, before a wrong
    // resume had time to arrive, so this turns the loop first and compares afterwards.
    const auto settled = [&services](int expected) {
      // The session's resume awaits the token store first; give it its turns.
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      return services.session->resumes == expected;
    };
    // Where the application is not active yet, the first activation is sent here and must count as
    // the start, not as a return. Where it already is, that step is behind us.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
      tell(Qt::ApplicationActive);
      QVERIFY(settled(0));
    }
    tell(Qt::ApplicationInactive);
    tell(Qt::ApplicationActive);
    QTRY_COMPARE(services.session->resumes, 1);
    // Hidden counts as having been away just as inactive does, so the next activation brings the
    // total to two.
    tell(Qt::ApplicationHidden);
    tell(Qt::ApplicationActive);
    QTRY_COMPARE(services.session->resumes, 2);
    // Active straight after active: nothing was left in between, so the count stays at two.
    tell(Qt::ApplicationActive);
    QVERIFY(settled(2));
  }
};
CORVEL_TEST(StaffAppTest);

#include "tst_staff_app.moc"
