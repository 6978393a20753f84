/*
 * Drives the router through a fixture and checks which page is on top, which pages lie under it
 * and whether the shell shows. Tests change session state through notifiers or the fixture's
 * helpers, and that state alone moves the location; they mostly compare it straight afterwards, so
 * a redirect has to be finished when the setter returns. Each test builds its own
 * AppRouterFixture, so no session, stack or widget passes to the next. Pages are identified by
 * qobject_cast, with the null check ahead of any use.
 */
#include "app/auth/login/login_screen.h"
#include "app/features/account/terms_consent_screen.h"
#include "app/features/orders/order_detail_screen.h"
#include "app/features/orders/placeholder_screens.h"
#include "app/features/payments/collect_payment_screen.h"
#include "app/features/payments/payment_confirm_screen.h"
#include "app/features/tables/placeholder_screens.h"
#include "app/features/tables/session_checkout_screen.h"
#include "app/features/tables/table_order_screen.h"
#include "app/shell/home_shell.h"
#include "app/ui/placeholder_screen.h"
#include "app/ui/splash/splash_screen.h"
#include "tests/router/app_router_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace corvel;
using corvel::test::AppRouterFixture;
using corvel::test::everyPermission;

namespace {

// Searches the whole widget tree under the root and gives null when it holds no shell. A shell
// hidden behind a top-level page is still found, so callers that care must also check its
// visibility.
HomeShell* shellOf(AppRouterFixture& app) { return app.root->findChild<HomeShell*>(); }

// Counts how often the router runs its redirect on the current location.
int locationChanges(const QSignalSpy& spy) { return int(spy.count()); }

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data only fills the rows for the
// test of the same name.
class AppRouterTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startsOnTheSplashUntilTheSessionIsKnown() {
    AppRouterFixture app;
    QCOMPARE(app.location(), QStringLiteral("/splash"));
    QVERIFY(qobject_cast<SplashScreen*>(app.router->topPage()));
    // The staff arrives before the status: still unknown, so the splash stays.
    app.container.notifier(currentStaffProvider).setCurrentStaff(test::staffMember());
    // Permissions do not end the wait either. Only the status does, and it is set last so that
    // staff and permissions are already in place when the redirect picks a page.
    app.setPermissions(everyPermission);
    QCOMPARE(app.location(), QStringLiteral("/splash"));
    app.container.notifier(authStatusProvider).set(AuthStatus::authenticated);
    QCOMPARE(app.location(), QStringLiteral("/home"));
  }

  void theRestoreDecidesWhereTheSplashGoes_data() {
    QTest::addColumn<int>("who");  // 0 nobody, 1 with a store, 2 without
    QTest::addColumn<QString>("expected");
    QTest::newRow("nobody") << 0 << "/login";
    QTest::newRow("with a store") << 1 << "/home";
    QTest::newRow("without a store") << 2 << "/no-store";
  }
  void theRestoreDecidesWhereTheSplashGoes() {
    QFETCH(int, who);
    QFETCH(QString, expected);
    AppRouterFixture app;
    if (who == 0) {
      app.container.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
    } else {
      // Rows 1 and 2 share this call and differ only in the second argument: for 2 it is false,
      // which signs in without a store.
      app.signIn(everyPermission, who == 1);
    }
    QCOMPARE(app.location(), expected);
    QCOMPARE(app.router->state().error, platform::RouteError::none);
  }

  void signingOutOnAnOrderLandsOnLoginOnce() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    app.pushAndForget(QStringLiteral("/orders/7"));
    // Polled, so the test does not depend on the push being complete when the call above returns.
    QTRY_COMPARE(app.location(), QStringLiteral("/orders/7"));
    auto* detail = qobject_cast<OrderDetailScreen*>(app.router->topPage());
    QVERIFY(detail);
    QCOMPARE(detail->orderId(), QStringLiteral("7"));

    // Made after the push, so that only the moves caused by signing out are counted.
    QSignalSpy changes(app.router.get(), &platform::Router::locationChanged);
    app.signOut();
    QCOMPARE(app.location(), QStringLiteral("/login"));
    QVERIFY(qobject_cast<LoginScreen*>(app.router->topPage()));
    QCOMPARE(app.router->state().error, platform::RouteError::none);
    QCOMPARE(locationChanges(changes), 1);  // the later changes keep "/login"
    // The order page and whatever lay under it are gone, so going back from login cannot reach a
    // signed-in page.
    QCOMPARE(app.router->pages().size(), 1);
    // And "/register" is open without signing in.
    app.router->go(QStringLiteral("/register"));
    QCOMPARE(app.location(), QStringLiteral("/register"));
  }

  void permissionsArrivingLaterRefuseTheOpenScreen() {
    AppRouterFixture app;
    app.signIn({});
    app.router->go(QStringLiteral("/inventory"));
    QCOMPARE(app.location(), QStringLiteral("/inventory"));  // nothing refused on an empty set
    // The first non-empty set makes the redirect run again on the page that is already open; no
    // navigation call is needed.
    app.setPermissions({"orders"});
    QCOMPARE(app.location(), QStringLiteral("/home?tu_choi=%2Finventory"));
    // The location holds the slash as %2F, while queryParameter gives the refused path back
    // decoded.
    QCOMPARE(app.router->state().queryParameter(QStringLiteral("tu_choi")), QStringLiteral("/inventory"));
    // The fixture's topPage gives a name to compare, unlike the router's, which gives the widget.
    QCOMPARE(app.topPage(), QStringLiteral("home-screen"));
  }

  void termsSendToConsentAndBack() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    app.container.notifier(termsRequiredProvider).set(true);
    QCOMPARE(app.location(), QStringLiteral("/consent"));
    auto* consent = qobject_cast<TermsConsentScreen*>(app.router->topPage());
    QVERIFY(consent && consent->linkOpener());
    app.router->go(QStringLiteral("/me/support"));
    QCOMPARE(app.location(), QStringLiteral("/me/support"));
    // Goes back to the consent page first, because the step under test is leaving that page once
    // the flag clears.
    app.router->go(QStringLiteral("/consent"));
    app.container.notifier(termsRequiredProvider).set(false);
    QCOMPARE(app.location(), QStringLiteral("/home"));
  }

  void routesPassTheirParameters() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    // The %2F keeps "p/1" inside one path segment. Decoding before matching would split it in two,
    // and the path would no longer fit the route.
    app.router->go(QStringLiteral("/payments/p%2F1/confirm?orderId=o9"));
    auto* confirm = qobject_cast<PaymentConfirmScreen*>(app.router->topPage());
    QVERIFY(confirm);
    QCOMPARE(confirm->paymentId(), QStringLiteral("p/1"));
    QCOMPARE(confirm->orderId(), QStringLiteral("o9"));
    app.router->go(QStringLiteral("/payments/p2/confirm"));
    confirm = qobject_cast<PaymentConfirmScreen*>(app.router->topPage());
    QVERIFY(confirm);
    // Without a query the page gets an empty order id, not the "o9" of the visit before.
    QCOMPARE(confirm->orderId(), QString());

    // The label travels beside the location as an extra value and is no part of the path.
    app.router->go(QStringLiteral("/sessions/s1/order"), QStringLiteral("Bàn 3"));
    auto* order = qobject_cast<TableOrderScreen*>(app.router->topPage());
    QVERIFY(order);
    QCOMPARE(order->sessionId(), QStringLiteral("s1"));
    QCOMPARE(order->tableLabel(), QStringLiteral("Bàn 3"));
    // An extra value that is not a string is dropped. A plain QVariant conversion would have given
    // the label "42".
    app.router->go(QStringLiteral("/sessions/s2/order"), 42);
    order = qobject_cast<TableOrderScreen*>(app.router->topPage());
    QVERIFY(order);
    QCOMPARE(order->tableLabel(), QString());

    app.router->go(QStringLiteral("/sessions/s3/checkout"));
    auto* checkout = qobject_cast<SessionCheckoutScreen*>(app.router->topPage());
    QVERIFY(checkout && checkout->sessionId() == QStringLiteral("s3"));
    app.router->go(QStringLiteral("/payments/collect/o5"));
    auto* collect = qobject_cast<CollectPaymentScreen*>(app.router->topPage());
    QVERIFY(collect && collect->orderId() == QStringLiteral("o5"));
  }

  void stacksFollowTheTable_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("pages");  // bottom first
    QTest::addColumn<bool>("inShell");
    QTest::newRow("home") << "/home" << QStringList{"/home"} << true;
    QTest::newRow("profile over me") << "/me/profile" << QStringList{"/me", "/me/profile"} << true;
    // This path and the identity-delete one below look alike but differ in both respects: this one
    // lies over "/me" in the shell, the other stands alone outside it.
    QTest::newRow("deletion request over me")
        << "/me/account/delete" << QStringList{"/me", "/me/account/delete"} << true;
    // A nested path does not by itself put its parent page underneath: "/kitchen" is not in this
    // stack.
    QTest::newRow("feedback") << "/kitchen/feedback" << QStringList{"/kitchen/feedback"} << true;
    QTest::newRow("support is top-level") << "/me/support" << QStringList{"/me/support"} << false;
    QTest::newRow("identity delete is top-level")
        << "/me/account/identity-delete" << QStringList{"/me/account/identity-delete"} << false;
    QTest::newRow("order detail is top-level") << "/orders/9" << QStringList{"/orders/9"} << false;
  }
  void stacksFollowTheTable() {
    QFETCH(QString, location);
    QFETCH(QStringList, pages);
    QFETCH(bool, inShell);
    AppRouterFixture app;
    app.signIn(everyPermission);
    app.router->go(location);
    QStringList paths;
    for (const platform::RouterState& page : app.router->pages()) paths << page.path;
    QCOMPARE(paths, pages);
    HomeShell* shell = shellOf(app);
    // Outside the shell, both no shell and a hidden one are accepted. Inside it, isVisible also
    // needs every ancestor to be shown.
    QCOMPARE(shell != nullptr && shell->isVisible(), inShell);
  }

  void aCoveredPageKeepsItsState() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    app.router->go(QStringLiteral("/orders"));
    // QPointer turns null when its widget is destroyed, so a page that was rebuilt instead of kept
    // fails the checks below.
    QPointer<QWidget> queue = app.router->topPage();
    QPointer<HomeShell> shell = shellOf(app);
    QVERIFY(queue && shell);
    // The typed text and the shell's marker exist only on these instances; a fresh page or shell
    // would come back without them.
    auto* field = new QLineEdit(queue);
    field->setText(QStringLiteral("bàn 4"));
    shell->setProperty("marker", 7);

    // The task is kept and not waited for here, since it ends only when the pushed page is popped.
    // The value given to pop becomes its result.
    auto task = app.router->push(QStringLiteral("/orders/12"), QStringLiteral("từ hàng đợi"));
    QCOMPARE(app.location(), QStringLiteral("/orders/12"));
    QVERIFY(queue && !queue->isVisible());
    QVERIFY(shell && !shell->isVisible());
    QVERIFY(app.router->canPop());
    QVERIFY(app.router->pop(QStringLiteral("xong")));
    const QVariant result = test::runTask(std::move(task));
    QCOMPARE(result.toString(), QStringLiteral("xong"));
    QCOMPARE(app.location(), QStringLiteral("/orders"));
    QCOMPARE(app.router->topPage(), queue.data());
    QCOMPARE(field->text(), QStringLiteral("bàn 4"));
    QCOMPARE(shellOf(app), shell.data());
    QCOMPARE(shell->property("marker").toInt(), 7);
  }

  void theShellStaysWhileItsPagesChange() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    QPointer<HomeShell> shell = shellOf(app);
    QVERIFY(shell);
    // All of these lie inside the shell, so each go may replace the page but must leave the same
    // HomeShell object in place.
    for (const char* path : {"/orders", "/tables", "/me/leave", "/kitchen", "/home"}) {
      app.router->go(QString::fromLatin1(path));
      QCOMPARE(app.location(), QString::fromLatin1(path));
      QCOMPARE(shellOf(app), shell.data());
    }
  }

  void anUnknownLocationShowsTheRoutersPage() {
    AppRouterFixture app;
    app.signIn(everyPermission);
    // The redirect lets an unknown path through, so the router itself reports it as not found
    // instead of sending the user home.
    app.router->go(QStringLiteral("/nowhere"));
    QCOMPARE(app.router->state().error, platform::RouteError::notFound);
  }
};

CORVEL_TEST(AppRouterTest);
#include "tst_app_router.moc"
