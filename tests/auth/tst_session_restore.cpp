/*
 * Checks how a session is restored at startup, from the stored tokens through the controller's
 * startup gate to the screen that the gate widget shows. The API, the secure store and the clock
 * come from a fixture: a test scripts the answers, runs startupGate(), then reads the providers,
 * the request log and the current widget of the stacked layout. The restore limit is reached by
 * advancing the fixture's scheduler, so its edge can be tested to the millisecond. The last test
 * leaves the gate aside and follows the banner for permissions that could not be loaded.
 */
#include "app/auth/permissions_failed_banner.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_gate.h"
#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

using namespace corvel;
using corvel::test::runTask;
using corvel::test::SessionFixture;
using namespace std::chrono_literals;

namespace {

using corvel::test::meOf;

}  // namespace

class SessionRestoreTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SessionFixture> fx;
  std::shared_ptr<SessionController> controller;
  std::unique_ptr<QWidget> root;
  // The gate is a child of root and is deleted with it; the QPointer then becomes null instead of
  // dangling.
  QPointer<SessionGate> gate;
  QPointer<QWidget> routed;

  template <typename P>
  auto read(const P& provider) {
    return fx->container->read(provider);
  }
  void storeToken() {
    fx->secureStore.store.setEntries({{QStringLiteral("access_token"), QStringLiteral("access-1")},
                                      {QStringLiteral("refresh_token"), QStringLiteral("refresh-1")}});
  }
  // The cast is unchecked, so the gate must keep a QStackedLayout as its top layout.
  QWidget* shown() const { return static_cast<QStackedLayout*>(gate->layout())->currentWidget(); }
  QPushButton* button(const char* name) const { return gate->findChild<QPushButton*>(QLatin1String(name)); }
  // Call this only while the failure screen exists, since the label is used without a null check.
  QString message() const { return gate->findChild<QLabel*>(QStringLiteral("error-retry-message"))->text(); }
  QWidget* retryButton() const { return gate->findChild<QWidget*>(QStringLiteral("error-retry-action")); }
  // Retry counts as offered when the action widget exists at all, so the screen must leave it out
  // rather than hide it.
  bool retryOffered() const { return retryButton() != nullptr; }

 private Q_SLOTS:
  void init() {
    fx = std::make_unique<SessionFixture>();
    fx->makeContainer();
    controller = read(sessionControllerProvider);
    root = std::make_unique<QWidget>();
    // The scope and the Vietnamese locale are set on root before the gate is built under it. The
    // button and banner texts compared below are the Vietnamese ones.
    platform::setProviderScope(root.get(), *fx->container);
    setLocalizationScope(root.get(), QLocale(QLocale::Vietnamese));
    routed = new QWidget;
    gate = new SessionGate(routed, root.get());
  }
  void cleanup() {
    // The widgets go first because root's scope refers to the container, which the fixture holds;
    // the fixture goes last.
    root.reset();
    controller.reset();
    fx.reset();
  }

  void noStoredTokenIsSignedOutWithoutARequest() {
    // Before the startup gate has run, the status is still open and the splash is up.
    QCOMPARE(shown()->objectName(), QStringLiteral("session-splash"));
    runTask(controller->startupGate());
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!fx->log->contains(QStringLiteral("GET /auth/me")));
    // The screen may change on a later turn of the event loop, so the comparison is polled. Signed
    // out also leads to the routed widget, not to a screen of the gate itself.
    QTRY_COMPARE(shown(), routed.data());
  }

  void validTokenRestoresTheSession() {
    storeToken();
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"))};
    runTask(controller->startupGate());
    QCOMPARE(read(authStatusProvider), AuthStatus::authenticated);
    QCOMPARE(fx->log->count(QStringLiteral("GET /auth/me")), 1);
    // The profile reply already carried the permissions, so a second request for them would be
    // wasted.
    QVERIFY(!fx->log->contains(QStringLiteral("GET /auth/permissions")));
    QVERIFY(fx->log->contains(QStringLiteral("startStoreSocket store-1")));
    QVERIFY(fx->log->contains(QStringLiteral("registerDevice")));
    QCOMPARE(read(permissionLoadProvider), TrangThaiNapQuyen::xong);
    QTRY_COMPARE(shown(), routed.data());
  }

  void failedRestoreOffersRetryOnlyWhenPassing_data() {
    QTest::addColumn<int>("status");  // 0: no reply (connection refused)
    QTest::addColumn<bool>("retry");
    QTest::newRow("503") << 503 << true;
    QTest::newRow("429") << 429 << true;
    QTest::newRow("connection refused") << 0 << true;
    QTest::newRow("401") << 401 << false;
    QTest::newRow("404") << 404 << false;
  }
  void failedRestoreOffersRetryOnlyWhenPassing() {
    QFETCH(int, status);
    QFETCH(bool, retry);
    storeToken();
    // A status of 0 stands for a connection that gave no HTTP reply, so it needs an exception of
    // another kind than the numbered statuses.
    fx->api->meFailure = status == 0 ? std::make_exception_ptr(corvel::test::connectionError("/auth/me"))
                                     : std::make_exception_ptr(corvel::test::httpErrorWithStatus(status, "/auth/me"));
    runTask(controller->startupGate());
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);
    QTRY_COMPARE(shown()->objectName(), QStringLiteral("restore-failed-screen"));
    QTRY_COMPARE(retryOffered(), retry);
    // isHidden() is asked rather than isVisible(): root is not shown in this test, so none of its
    // children would count as visible.
    QVERIFY(!button("restore-failed-logout")->isHidden());
    QCOMPARE(button("restore-failed-logout")->text(), QStringLiteral("Đăng xuất"));
    QVERIFY(!message().isEmpty());
    QVERIFY(fx->secureStore.store.entries().contains(QStringLiteral("access_token")));  // tokens stay
  }

  void retryRunsTheGateAgain() {
    storeToken();
    runTask(controller->startupGate());  // 503
    QTRY_VERIFY(retryOffered());
    // The first run found no scripted answer and failed; this one is there for the second run,
    // which the click starts.
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"))};
    QTest::mouseClick(retryButton(), Qt::LeftButton);
    QTRY_COMPARE(read(authStatusProvider), AuthStatus::authenticated);
    // One request from the failed run and one from the retry.
    QCOMPARE(fx->log->count(QStringLiteral("GET /auth/me")), 2);
    QTRY_COMPARE(shown(), routed.data());
  }

  void timeOutOffersOnlyLogoutAndALateErrorKeepsIt() {
    storeToken();
    // While holdMe is set, the reply to "/auth/me" waits until setValue() is called on it.
    fx->api->holdMe.emplace();
    // The task is kept instead of awaited, because the gate can finish only after the scheduler
    // has been advanced below.
    auto gateRun = controller->startupGate();
    // One millisecond short of the limit the status is still unknown; the next single millisecond
    // ends the wait.
    fx->scheduler.advance(sessionRestoreLimit - 1ms);
    QCOMPARE(read(authStatusProvider), AuthStatus::unknown);
    fx->scheduler.advance(1ms);
    runTask(std::move(gateRun));
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);
    QTRY_COMPARE(shown()->objectName(), QStringLiteral("restore-failed-screen"));
    QVERIFY(!retryOffered());
    // Kept to notice the late reply, which changes the text but neither the status nor the
    // buttons.
    const QString timeOutMessage = message();

    // The reply comes late with a passing error: its message shows, still without Retry.
    fx->api->holdMe->setValue();
    QTRY_VERIFY(message() != timeOutMessage);
    // Gives a wrongly added Retry the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(!retryOffered());
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);

    QTest::mouseClick(button("restore-failed-logout"), Qt::LeftButton);
    QTRY_COMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!fx->secureStore.store.entries().contains(QStringLiteral("access_token")));
    QTRY_COMPARE(shown(), routed.data());
  }

  void lateSuccessTakesEffectButTheStatusStays() {
    storeToken();
    fx->api->holdMe.emplace();
    // Scripted before the gate starts, so that the held request succeeds once it is released.
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"))};
    auto gateRun = controller->startupGate();
    fx->scheduler.advance(sessionRestoreLimit);
    runTask(std::move(gateRun));
    fx->api->holdMe->setValue();
    // The late profile still signs the staff in and fills the permissions, yet the status stays at
    // the failure that the time limit set. Code that reads one of these must not infer the other.
    QTRY_VERIFY(read(currentStaffProvider).signedIn());
    QCOMPARE(read(permissionsProvider), PermissionSet{"orders"});
    QCOMPARE(read(authStatusProvider), AuthStatus::khongKhoiPhucDuoc);
    QVERIFY(!retryOffered());
  }

  void lateReplyAfterLogoutIsDropped() {
    storeToken();
    fx->api->holdMe.emplace();
    fx->api->meAnswers = {meOf(QStringLiteral("staff-1"))};
    auto gateRun = controller->startupGate();
    fx->scheduler.advance(sessionRestoreLimit);
    runTask(std::move(gateRun));
    // The sign-out has to finish before the held reply is released; otherwise this would test a
    // late success instead.
    runTask(controller->logout());
    fx->api->holdMe->setValue();
    // Lets the released reply be handled, since the checks below expect that nothing came of it.
    QCoreApplication::processEvents();
    QVERIFY(!read(currentStaffProvider).signedIn());
    QCOMPARE(read(authStatusProvider), AuthStatus::unauthenticated);
    QVERIFY(!fx->log->contains(QStringLiteral("startStoreSocket store-1")));
  }

  void permissionsBannerOnlyWhenTheLoadFailed() {
    auto* banner = new PermissionsFailedBanner(root.get());
    root->show();
    QVERIFY(banner->isHidden());
    // The login result has no permission list (nullopt), so the controller has to fetch one. No
    // answer is scripted yet, so that fetch fails and the banner appears.
    runTask(controller->establishSession(
        LoginResult{QStringLiteral("a"), QStringLiteral("r"), corvel::test::makeStaff(), std::nullopt}));
    QTRY_VERIFY(!banner->isHidden());
    QCOMPARE(banner->findChild<QLabel*>(QStringLiteral("permissions-failed-text"))->text(),
             QStringLiteral("Chưa tải được danh sách quyền của bạn. Một số mục có thể đang bị ẩn — đây KHÔNG phải là "
                            "quyền của bạn bị thay đổi."));
    auto* retry = banner->findChild<QPushButton*>(QStringLiteral("permissions-failed-retry"));
    QTest::mouseClick(retry, Qt::LeftButton);  // fails again: stays
    QCoreApplication::processEvents();
    QVERIFY(!banner->isHidden());
    // With an answer in place, the same button now succeeds and the banner hides itself.
    fx->api->permissionAnswers = {PermissionSet{"orders"}};
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(banner->isHidden());
  }
};

CORVEL_TEST(SessionRestoreTest);
#include "tst_session_restore.moc"
