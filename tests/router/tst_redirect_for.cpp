/*
 * Checks the router's decisions as plain functions, with no router or widgets involved. The main
 * table feeds redirectFor a session state and a location, and expects either a new location or
 * none, which means stay. One body runs every row and then feeds each target back in, to prove
 * that a redirect settles after a single hop. The other tests pin the permission rules behind
 * those refusals, the page transition values and the choice of the first location.
 */
#include "app/auth/nav_entry.h"
#include "app/router/page_kinds.h"
#include "app/router/redirect_for.h"
#include "app/router/router_provider.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

// Test data columns pass through Qt's metatype system, which has to know their types. The macro
// must stand at global scope, ahead of the code that uses the type.
Q_DECLARE_METATYPE(AuthStatus)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const PermissionSet all{"orders", "tables", "kitchen", "inventory", "menu", "delivery", "orders.history"};
// Rows that expect a refusal need a non-empty set like this one, because an empty set refuses
// nothing.
const PermissionSet ordersOnly{"orders"};

}  // namespace

class RedirectForTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Values are streamed in the order the columns are added. The two leading flags have the same
  // type, so swapping them raises no error and quietly tests another case.
  void redirect_data() {
    QTest::addColumn<bool>("hasStore");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("location");
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<AuthStatus>("status");
    QTest::addColumn<bool>("terms");
    QTest::addColumn<QString>("expected");  // "" stays

    const auto in = AuthStatus::authenticated;
    const auto out = AuthStatus::unauthenticated;
    // Session not known yet, or not restored: nothing moves.
    QTest::newRow("unknown keeps splash")
        << false << false << "/splash" << PermissionSet{} << AuthStatus::unknown << false << "";
    // With an authenticated status this set would be refused on "/inventory", so the row shows
    // that an unknown status comes before the permission check.
    QTest::newRow("unknown keeps any") << true << true << "/inventory" << ordersOnly << AuthStatus::unknown << false
                                       << "";
    // Nobody is signed in here, yet the order page is not sent to login: this status holds the
    // location just as unknown does.
    QTest::newRow("restore failed stays")
        << false << false << "/orders/7" << PermissionSet{} << AuthStatus::khongKhoiPhucDuoc << false << "";
    // Signed out.
    QTest::newRow("out: splash to login") << false << false << "/splash" << PermissionSet{} << out << false << "/login";
    QTest::newRow("out: order detail to login")
        << false << false << "/orders/7" << PermissionSet{} << out << false << "/login";
    QTest::newRow("out: login stays") << false << false << "/login" << PermissionSet{} << out << false << "";
    QTest::newRow("out: register stays") << false << false << "/register" << PermissionSet{} << out << false << "";
    // The terms flag has no effect while signed out; otherwise consent would be allowed to stay.
    QTest::newRow("out: consent to login")
        << false << false << "/consent" << PermissionSet{} << out << true << "/login";
    // Staff but the status not yet authenticated (sign-in sets the staff first).
    QTest::newRow("staff set, status still out") << true << true << "/login" << all << out << false << "/home";
    // Terms required.
    QTest::newRow("terms: home to consent") << true << true << "/home" << all << in << true << "/consent";
    // The target of the terms rule must be exempt from it, or it would redirect to itself.
    QTest::newRow("terms: consent stays") << true << true << "/consent" << all << in << true << "";
    QTest::newRow("terms: support stays") << true << true << "/me/support" << all << in << true << "";
    // This row also has no store, so the page has to pass the terms rule and the store rule alike.
    QTest::newRow("terms: identity delete stays")
        << false << true << "/me/account/identity-delete" << all << in << true << "";
    // Goes straight to consent, not by way of home.
    QTest::newRow("terms: login to consent") << true << true << "/login" << all << in << true << "/consent";
    // Terms accepted while on the consent page.
    QTest::newRow("consent done with store") << true << true << "/consent" << all << in << false << "/home";
    QTest::newRow("consent done, empty set") << true << true << "/consent" << PermissionSet{} << in << false << "/home";
    QTest::newRow("consent done without store") << false << true << "/consent" << all << in << false << "/no-store";
    // With a store.
    QTest::newRow("store: splash to home") << true << true << "/splash" << all << in << false << "/home";
    QTest::newRow("store: login to home") << true << true << "/login" << all << in << false << "/home";
    QTest::newRow("store: register to home") << true << true << "/register" << all << in << false << "/home";
    QTest::newRow("store: no-store to home") << true << true << "/no-store" << all << in << false << "/home";
    QTest::newRow("store: empty set keeps inventory")
        << true << true << "/inventory" << PermissionSet{} << in << false << "";
    QTest::newRow("store: inventory refused")
        << true << true << "/inventory" << ordersOnly << in << false << "/home?tu_choi=%2Finventory";
    // Keys are compared whole: holding "orders" does not grant "orders.history".
    QTest::newRow("store: history needs its key")
        << true << true << "/history" << ordersOnly << in << false << "/home?tu_choi=%2Fhistory";
    QTest::newRow("store: history allowed")
        << true << true << "/history" << PermissionSet{"orders.history"} << in << false << "";
    // A page below "/orders" falls under the same key as the list, and the refused path is carried
    // whole, with both slashes encoded.
    QTest::newRow("store: order detail needs orders")
        << true << true << "/orders/7" << PermissionSet{"tables"} << in << false << "/home?tu_choi=%2Forders%2F7";
    QTest::newRow("store: order detail allowed") << true << true << "/orders/7" << ordersOnly << in << false << "";
    QTest::newRow("store: feedback needs kitchen")
        << true << true << "/kitchen/feedback" << ordersOnly << in << false << "/home?tu_choi=%2Fkitchen%2Ffeedback";
    // Pages under "/me" have no common rule: this one needs a key, while tasks and tickets below
    // need none.
    QTest::newRow("store: deliveries need delivery")
        << true << true << "/me/deliveries" << ordersOnly << in << false << "/home?tu_choi=%2Fme%2Fdeliveries";
    QTest::newRow("store: tasks need nothing") << true << true << "/me/tasks" << ordersOnly << in << false << "";
    QTest::newRow("store: tickets need nothing") << true << true << "/me/tickets" << ordersOnly << in << false << "";
    QTest::newRow("store: payments need nothing")
        << true << true << "/payments/p1/confirm" << ordersOnly << in << false << "";
    QTest::newRow("store: table session needs nothing")
        << true << true << "/sessions/s1/order" << ordersOnly << in << false << "";
    QTest::newRow("store: home with refusal stays") << true << true << "/home" << ordersOnly << in << false << "";
    // A prefix counts only up to a segment boundary. "/ordersx" starts with the same letters as
    // "/orders" but is not below it, so lacking "orders" does not matter.
    QTest::newRow("store: ordersx is not orders")
        << true << true << "/ordersx" << PermissionSet{"tables"} << in << false << "";
    // Without a store.
    QTest::newRow("no store: home") << false << true << "/home" << all << in << false << "/no-store";
    QTest::newRow("no store: orders") << false << true << "/orders" << all << in << false << "/no-store";
    QTest::newRow("no store: me") << false << true << "/me" << all << in << false << "/no-store";
    QTest::newRow("no store: login") << false << true << "/login" << all << in << false << "/no-store";
    // The store rule must leave its own target alone, for the same reason as consent above.
    QTest::newRow("no store: no-store stays") << false << true << "/no-store" << all << in << false << "";
    QTest::newRow("no store: support stays") << false << true << "/me/support" << all << in << false << "";
  }

  void redirect() {
    QFETCH(bool, hasStore);
    QFETCH(bool, signedIn);
    QFETCH(QString, location);
    QFETCH(PermissionSet, permissions);
    QFETCH(AuthStatus, status);
    QFETCH(bool, terms);
    QFETCH(QString, expected);
    const std::optional<QString> next = redirectFor(hasStore, signedIn, location, permissions, status, terms);
    // No redirect and an empty text compare alike here, which lets one string column describe both
    // outcomes.
    QCOMPARE(next.value_or(QString()), expected);
    if (next) {
      // Every redirect lands where the rules let it stay: one hop is enough.
      const QString path = next->section(u'?', 0, 0);
      // The query is cut off first: "/home?tu_choi=%2Finventory" is asked again as "/home". If a
      // target were redirected again under the same inputs, the router could bounce between pages.
      QVERIFY(!redirectFor(hasStore, signedIn, path, permissions, status, terms));
    }
  }

  void refusalIsOneQueryComponent() {
    // Characters that would end or split a query value are encoded too.
    const auto next = redirectFor(true, true, QStringLiteral("/kitchen/a b&c=d"), PermissionSet{"orders"},
                                  AuthStatus::authenticated, false);
    // The space becomes %20, "&" becomes %26 and "=" becomes %3D. Left as it is, the "&" would end
    // the value after "a b" and turn "c=d" into a second parameter.
    QCOMPARE(next.value_or(QString()), QStringLiteral("/home?tu_choi=%2Fkitchen%2Fa%20b%26c%3Dd"));
  }

  void navigationRules() {
    // The entries are the tabs plus 14 more, so adding or removing an entry outside the tabs means
    // changing this number.
    QCOMPARE(allNavEntries().size(), navTabs().size() + 14);
    QCOMPARE(allNavEntries().first().path, QStringLiteral("/home"));
    QCOMPARE(allNavEntries().last().path, QStringLiteral("/me/tickets"));
    // The first tab needs nothing, so home is always "/home".
    QCOMPARE(homePathFor({}), QStringLiteral("/home"));
    QCOMPARE(firstAllowedTabPath({}), std::optional<QString>(QStringLiteral("/home")));
    // A path that no rule covers may be opened, which is how unknown locations get as far as the
    // router's own error.
    QVERIFY(canOpenLocation(QStringLiteral("/somewhere"), {}));
    QVERIFY(canOpenLocation(QStringLiteral("/me/payslips"), {}));
    QVERIFY(!canOpenLocation(QStringLiteral("/menu"), {"orders"}));
    // One key opens the pages below its path too, here two segments deeper.
    QVERIFY(canOpenLocation(QStringLiteral("/menu/items/3"), {"menu"}));
    QVERIFY(!canOpenLocation(QStringLiteral("/tables"), {"orders"}));
  }

  void pageKindDurations() {
    // count() gives the bare number in the duration's own unit, so a change of that unit would
    // break these values even if the speed stayed the same.
    QCOMPARE(zoomPage().forward.count(), 320);
    QCOMPARE(zoomPage().reverse.count(), 210);
    QCOMPARE(fadeThroughPage().reverse.count(), 140);
    QCOMPARE(sharedAxisPage().reverse.count(), 170);
    QCOMPARE(splashPage().forward.count(), 0);
    // QColor's three-value form is fully opaque, so a fill with the same shade but some
    // transparency would not compare equal.
    QCOMPARE(fadeThroughPage().fill, QColor(0xF8, 0xFA, 0xFC));
  }

  void initialLocation() {
    // No location, an empty one and the bare root all begin at the splash. Any other location is
    // kept, and the redirect judges it once the session is known.
    QCOMPARE(initialLocationFor(std::nullopt), QStringLiteral("/splash"));
    QCOMPARE(initialLocationFor(QString()), QStringLiteral("/splash"));
    QCOMPARE(initialLocationFor(QStringLiteral("/")), QStringLiteral("/splash"));
    QCOMPARE(initialLocationFor(QStringLiteral("/orders/5")), QStringLiteral("/orders/5"));
  }
};

CORVEL_TEST(RedirectForTest);
#include "tst_redirect_for.moc"
