/*
 * Each test builds a whole app in an AppRouterFixture, signs in with a permission set, acts
 * through the router, the mouse, keys or the window width, and then reads the navigation widgets
 * back. The small helpers turn item lists into lists of paths, so one comparison covers content
 * and order for the side menu, the rail and the bottom bar. Where data matters, provider overrides
 * go in through the fixture's first argument. The table loader shares two variables with its test,
 * which has to set them before the fixture exists. Reduced motion is switched on around every
 * test, so menu states can be checked straight after a click.
 */
#include "app/auth/nav_entry.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/attendance/home_summary.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/shell/attention_sections_provider.h"
#include "app/shell/home_shell.h"
#include "app/shell/permission_denied_banner.h"
#include "app/ui/motion_duration.h"
#include "app/ui/placeholder_screen.h"
#include "tests/router/app_router_fixture.h"
#include "tests/support/test_main.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace corvel;
using corvel::test::AppRouterFixture;
using corvel::test::everyPermission;

namespace {

// Searches the whole widget tree again on each call and gives null when no shell is there, which
// is why several tests verify the result before using it.
HomeShell* shellOf(AppRouterFixture& app) { return app.root->findChild<HomeShell*>(); }

// A template because the side menu, the rail and the bottom bar have different item classes; it
// needs only data().path. The order of the items is kept, so a comparison also checks the order on
// screen.
template <typename Item>
QStringList pathsOf(const QList<Item*>& items) {
  QStringList paths;
  for (Item* item : items) paths << item->data().path;
  return paths;
}

// An empty result is a valid answer: at "/history" no tab of the rail is selected.
template <typename Item>
QStringList selectedOf(const QList<Item*>& items) {
  QStringList paths;
  for (Item* item : items) {
    if (item->isSelected()) paths << item->data().path;
  }
  return paths;
}

// Reads the flag from the item's data, not from what is painted.
template <typename Item>
QStringList flaggedOf(const QList<Item*>& items) {
  QStringList paths;
  for (Item* item : items) {
    if (item->data().flagged) paths << item->data().path;
  }
  return paths;
}

// Sorted so that a comparison does not depend on the order in which values() lists the sections.
// Expected lists must therefore be in alphabetical order too.
QStringList sortedSections(AppRouterFixture& app) {
  QStringList sections = app.container.read(attentionSectionsProvider).values();
  sections.sort();
  return sections;
}

// Handling one event can post another, so a single pass may stop halfway; three passes let such
// chains run. It does not wait for timers or slow work, and checks that depend on those use the
// QTRY macros.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Only the width varies, as it decides the layout. Settling here lets the resize and the layout
// that follows be delivered before a test reads geometry or visibility.
void resizeWindow(AppRouterFixture& app, int width) {
  app.root->resize(width, 800);
  settle();
}

// Only the status is filled in; the other fields keep their defaults.
QCoro::Task<QList<Order>> onePendingOrder(platform::Ref) {
  Order order;
  order.status = QStringLiteral("PENDING");
  co_return QList<Order>{order};
}

// The counterpart of onePendingOrder: there is an order, but its status asks for no attention, so
// a test can tell "no pending order" from "no orders at all".
QCoro::Task<QList<Order>> oneReadyOrder(platform::Ref) {
  Order order;
  order.status = QStringLiteral("READY");
  co_return QList<Order>{order};
}

// Lives across data rows, so the test that uses it sets it back to zero at the start of each row;
// otherwise the loads of one row would count in the next.
int tablesLoads = 0;
// Read when countedTables runs, not when the provider is overridden, so it must be set before the
// app can load its tables.
qint64 unpaidAtTable = 0;

// The first table is always paid and the second owes unpaidAtTable: with 15000 one of two tables
// is unpaid, with 0 none is. The counter shows whether anything asked for the tables.
QCoro::Task<QList<TableStatus>> countedTables(platform::Ref) {
  ++tablesLoads;
  co_return QList<TableStatus>{TableStatus{.unpaidAmount = 0}, TableStatus{.unpaidAmount = unpaidAtTable}};
}

QCoro::Task<std::optional<EmployeeRecord>> cashierRecord(platform::Ref) {
  EmployeeRecord record;
  record.positionName = QStringLiteral("Thu ngân");
  co_return record;
}

}  // namespace

class HomeShellTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test calls init and cleanup around every test function and every data row. The setting is
  // global to the process, so cleanup has to turn it off again.
  void init() { setSystemReducedMotion(true); }
  void cleanup() { setSystemReducedMotion(false); }

  // The pairs 599/600 and 1023/1024 pin both borders: 600 is the first tablet width and 1024 the
  // first desktop width. The enum travels through the table as an int and is cast back in the
  // test.
  void theFormFactorFollowsTheWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("formFactor");
    QTest::newRow("390 phone") << 390 << int(FormFactor::mobile);
    QTest::newRow("599 phone") << 599 << int(FormFactor::mobile);
    QTest::newRow("600 tablet") << 600 << int(FormFactor::tablet);
    QTest::newRow("800 tablet") << 800 << int(FormFactor::tablet);
    QTest::newRow("1023 tablet") << 1023 << int(FormFactor::tablet);
    QTest::newRow("1024 desktop") << 1024 << int(FormFactor::desktop);
    QTest::newRow("1280 desktop") << 1280 << int(FormFactor::desktop);
  }
  void theFormFactorFollowsTheWindowWidth() {
    QFETCH(int, width);
    QFETCH(int, formFactor);
    // The app starts at desktop width and is resized afterwards, so the narrower rows test a live
    // shell changing its layout, not one built at that width.
    AppRouterFixture app({}, 1280);
    app.signIn(everyPermission);
    HomeShell* shell = shellOf(app);
    QVERIFY(shell);
    resizeWindow(app, width);
    QCOMPARE(int(shell->layoutFormFactor()), formFactor);
    const auto expected = FormFactor(formFactor);
    // The three checks together demand that exactly one navigation surface is visible, which also
    // catches an old one left showing after the change.
    QCOMPARE(shell->bottomTabBar()->isVisible(), expected == FormFactor::mobile);
    QCOMPARE(shell->navRail()->isVisible(), expected == FormFactor::tablet);
    QCOMPARE(shell->sideMenu()->isVisible(), expected == FormFactor::desktop);
    // The page sits beside the rail or the fixed menu, under the floating bar.
    const int inset = expected == FormFactor::desktop ? 260 : expected == FormFactor::tablet ? 76 : 0;
    QCOMPARE(shell->child()->geometry().left(), inset);
  }

  // The "none" row gives the entries that need no permission: two tabs and two work entries. The
  // "kitchen and history" row shows that one key can bring two entries, "/kitchen" and
  // "/kitchen/feedback", while the tabs stay as they were.
  void theEntriesFollowThePermissions_data() {
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("work");
    QTest::newRow("none") << PermissionSet{} << QStringList{"/home", "/me"} << QStringList{"/me/tasks", "/me/tickets"};
    QTest::newRow("floor") << PermissionSet{"orders", "tables"} << QStringList{"/home", "/orders", "/tables", "/me"}
                           << QStringList{"/me/tasks", "/me/tickets"};
    QTest::newRow("kitchen and history") << PermissionSet{"kitchen", "orders.history"} << QStringList{"/home", "/me"}
                                         << QStringList{"/kitchen", "/kitchen/feedback", "/history", "/me/tasks",
                                                        "/me/tickets"};
    QTest::newRow("every") << everyPermission << QStringList{"/home", "/orders", "/tables", "/me"}
                           << QStringList{"/inventory", "/menu",          "/kitchen",  "/kitchen/feedback",
                                          "/history",   "/me/deliveries", "/me/tasks", "/me/tickets"};
  }
  void theEntriesFollowThePermissions() {
    QFETCH(PermissionSet, permissions);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, work);
    AppRouterFixture app({}, 1280);
    app.signIn({"menu"});  // a set that the next one replaces
    // The new set must replace the old one, not add to it: in the rows without "menu", a leftover
    // "/menu" would show up among the work entries.
    app.setPermissions(permissions);
    settle();
    HomeShell* shell = shellOf(app);
    QVERIFY(shell);
    QCOMPARE(pathsOf(shell->sideMenu()->tabItems()), tabs);
    QCOMPARE(pathsOf(shell->sideMenu()->workItems()), work);
    // The rail and the bottom bar are compared at widths where each is the visible surface. They
    // are compared with the tabs alone.
    resizeWindow(app, 800);
    QCOMPARE(pathsOf(shell->navRail()->tabButtons()), tabs);
    resizeWindow(app, 390);
    QCOMPARE(pathsOf(shell->bottomTabBar()->items()), tabs);
  }

  void everyEntryOpensItsRoute() {
    AppRouterFixture app({}, 1280);
    app.signIn(everyPermission);
    HomeShell* shell = shellOf(app);
    QVERIFY(shell);
    // Both lists are gathered once under their common base class and the pointers are used across
    // all the clicks, so the side menu has to keep its item widgets while the pages change.
    QList<NavItem*> items;
    for (auto* item : shell->sideMenu()->tabItems()) items << item;
    for (auto* item : shell->sideMenu()->workItems()) items << item;
    // With every permission there are 4 tabs and 8 work entries. The count keeps the loop from
    // passing on a list that is too short.
    QCOMPARE(items.size(), 12);
    for (NavItem* item : items) {
      const QString path = item->data().path;
      QTest::mouseClick(item, Qt::LeftButton);
      // Compared without settling first: a click has to change the location before it returns.
      QCOMPARE(app.location(), path);
      // Built pages show under their element key; every other entry's page is still a placeholder.
      static const QHash<QString, QString> built{
          {QStringLiteral("/home"), QStringLiteral("home-screen")},
          {QStringLiteral("/orders"), QStringLiteral("order-queue-screen")},
          {QStringLiteral("/history"), QStringLiteral("order-history-screen")},
          {QStringLiteral("/kitchen"), QStringLiteral("kitchen-screen")},
          {QStringLiteral("/kitchen/feedback"), QStringLiteral("dish-feedback-screen")},
          {QStringLiteral("/me/deliveries"), QStringLiteral("deliveries-screen")},
          {QStringLiteral("/tables"), QStringLiteral("tables-screen")},
          {QStringLiteral("/menu"), QStringLiteral("menu-screen")},
          {QStringLiteral("/me/tasks"), QStringLiteral("assigned-tasks-screen")},
          {QStringLiteral("/me/tickets"), QStringLiteral("tickets-screen")},
          {QStringLiteral("/inventory"), QStringLiteral("inventory-screen")},
          {QStringLiteral("/me"), QStringLiteral("profile-more-screen")}};
      if (built.contains(path)) {
        QCOMPARE(app.router->topPage()->objectName(), built.value(path));
        QVERIFY(app.router->topPage()->isVisible());
        settle();
        continue;
      }
      auto* page = qobject_cast<PlaceholderScreen*>(app.router->topPage());
      QVERIFY2(page, qPrintable(path));
      QVERIFY(page->isVisible());
      QCOMPARE(page->findChild<QLabel*>(QStringLiteral("placeholder-message"))->text(),
               QString::fromUtf8(placeholderNotBuiltText.vi));
      settle();
    }
    // The Mine entries are reached through "/me"; shifts, attendance and leave are built.
    const QStringList built{"/me/shifts",   "/me/attendance",  "/me/leave",
                            "/me/payslips", "/me/performance", "/me/workplaces"};
    // The group is picked by its position, so putting another group first would change which
    // entries this loop checks. The router is driven directly because the side menu has no items
    // for these pages.
    for (const NavEntry& entry : navMenuGroups().first().entries) {
      app.router->go(entry.path);
      QCOMPARE(app.location(), entry.path);
      if (built.contains(entry.path)) continue;
      QVERIFY(qobject_cast<PlaceholderScreen*>(app.router->topPage()));
    }
  }

  // The surfaces differ on purpose. The bottom bar has no work entries, so "/history" selects
  // "/me" there, while the rail and the menu select no tab and the work entry is marked instead.
  // "/me/tasks" lies below "/me" and has its own entry, so both are selected. "/kitchen/feedback"
  // must not select "/kitchen" as well, although that is a prefix of it.
  void selectionFollowsTheLocation_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("bottom");
    QTest::addColumn<QStringList>("railAndMenuTab");
    QTest::addColumn<QStringList>("work");
    QTest::newRow("orders") << "/orders" << QStringList{"/orders"} << QStringList{"/orders"} << QStringList{};
    QTest::newRow("history") << "/history" << QStringList{"/me"} << QStringList{} << QStringList{"/history"};
    QTest::newRow("feedback") << "/kitchen/feedback" << QStringList{"/me"} << QStringList{}
                              << QStringList{"/kitchen/feedback"};
    QTest::newRow("kitchen") << "/kitchen" << QStringList{"/me"} << QStringList{} << QStringList{"/kitchen"};
    QTest::newRow("profile below me") << "/me/profile" << QStringList{"/me"} << QStringList{"/me"} << QStringList{};
    QTest::newRow("tasks") << "/me/tasks" << QStringList{"/me"} << QStringList{"/me"} << QStringList{"/me/tasks"};
  }
  void selectionFollowsTheLocation() {
    QFETCH(QString, location);
    QFETCH(QStringList, bottom);
    QFETCH(QStringList, railAndMenuTab);
    QFETCH(QStringList, work);
    AppRouterFixture app({}, 1280);
    app.signIn(everyPermission);
    app.router->go(location);
    settle();
    HomeShell* shell = shellOf(app);
    QCOMPARE(selectedOf(shell->sideMenu()->tabItems()), railAndMenuTab);
    QCOMPARE(selectedOf(shell->sideMenu()->workItems()), work);
    // At this width the rail and the bottom bar are hidden, yet their selection has to be right
    // already, so that a resize shows the correct entry.
    QCOMPARE(selectedOf(shell->navRail()->tabButtons()), railAndMenuTab);
    QCOMPARE(selectedOf(shell->bottomTabBar()->items()), bottom);
  }

  void theTabletMenuOpensAndCloses() {
    AppRouterFixture app({}, 800);
    app.signIn(everyPermission);
    HomeShell* shell = shellOf(app);
    QVERIFY(shell);
    QVERIFY(!shell->isMenuOpen());
    auto* menuButton = shell->navRail()->findChild<PressableInkTile*>(QStringLiteral("nav-rail-menu-button"));
    QVERIFY(menuButton);
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QVERIFY(shell->isMenuOpen());
    QCOMPARE(shell->menuProgress(), 1.0);  // animations are off: at once
    QVERIFY(shell->sideMenu()->isVisible());
    // An x of 0 means that the menu has slid in completely.
    QCOMPARE(shell->sideMenu()->x(), 0);

    // Escape closes it; so does the scrim.
    QTest::keyClick(shell, Qt::Key_Escape);
    QVERIFY(!shell->isMenuOpen());
    QCOMPARE(shell->menuProgress(), 0.0);
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QWidget* scrim = shell->findChild<QWidget*>(QStringLiteral("shell-menu-scrim"));
    // The point is in the scrim's own coordinates, well to the right of the 260 pixels that the
    // menu takes on a desktop.
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(600, 300));
    QVERIFY(!shell->isMenuOpen());

    // A side-menu entry closes the menu and goes.
    QTest::mouseClick(menuButton, Qt::LeftButton);
    SideMenuWorkItem* kitchen = nullptr;
    for (auto* item : shell->sideMenu()->workItems()) {
      // The whole path is compared, so "/kitchen/feedback" cannot be picked by mistake.
      if (item->data().path == QLatin1String("/kitchen")) kitchen = item;
    }
    QVERIFY(kitchen);
    QTest::mouseClick(kitchen, Qt::LeftButton);
    QVERIFY(!shell->isMenuOpen());
    QCOMPARE(app.location(), QStringLiteral("/kitchen"));

    // Widening to desktop closes an open menu; back on a tablet the rail shows it closed.
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QVERIFY(shell->isMenuOpen());
    resizeWindow(app, 1100);
    // Retried because the closing may need more turns of the event loop than the resize allowed
    // for.
    QTRY_VERIFY(!shell->isMenuOpen());
    resizeWindow(app, 800);
    // The narrow layout must not bring back the open state from before the widening.
    QVERIFY(!shell->isMenuOpen());
    QVERIFY(shell->navRail()->isVisible());
    QVERIFY(!shell->sideMenu()->isVisible());
  }

  // Navigation that does not come from a menu entry leaves the menu open, unlike a click on one of
  // its entries.
  void theMenuStaysOpenAcrossPageChanges() {
    AppRouterFixture app({}, 800);
    app.signIn(everyPermission);
    HomeShell* shell = shellOf(app);
    shell->setMenuOpen(true);
    app.router->go(QStringLiteral("/orders"));
    settle();
    // The same pointer means that the shell outlived the page change; a rebuilt shell would have
    // lost its open menu.
    QCOMPARE(shellOf(app), shell);
    QVERIFY(shell->isMenuOpen());
  }

  void theRefusalBannerShowsUntilTheNextNavigation() {
    AppRouterFixture app({}, 1280);
    app.signIn({"orders"});
    app.router->go(QStringLiteral("/inventory"));
    // The refused path travels in the query, percent-encoded, so "/inventory" becomes
    // "%2Finventory". The banner has this location to go by when it appears.
    QCOMPARE(app.location(), QStringLiteral("/home?tu_choi=%2Finventory"));
    auto* banner = app.root->findChild<PermissionDeniedBanner*>();
    QVERIFY(banner);
    settle();
    QVERIFY(banner->isShown());
    QVERIFY(banner->height() > 0);
    QCOMPARE(banner->titleText(), QString::fromUtf8(permissionDeniedTitle.vi));
    QCOMPARE(banner->messageText(), QString::fromUtf8(permissionDeniedMessage.vi));

    // With only "orders" granted the tabs are "/home", "/orders" and "/me", so index 1 is the
    // orders tab; the next check confirms it.
    SideMenuTabItem* orders = shellOf(app)->sideMenu()->tabItems().at(1);
    QCOMPARE(orders->data().path, QStringLiteral("/orders"));
    QTest::mouseClick(orders, Qt::LeftButton);
    settle();
    QVERIFY(!banner->isShown());
    // The hidden banner must also give its space back to the page.
    QCOMPARE(banner->height(), 0);
  }

  void theBackGoesToTheFirstTab() {
    AppRouterFixture app({}, 1280);
    app.signIn(everyPermission);
    app.router->go(QStringLiteral("/me/profile"));
    // The result tells whether the back was used. From "/me/profile" it leads straight to the
    // first tab, not up to "/me".
    QVERIFY(app.router->handleSystemBack());
    QCOMPARE(app.location(), QStringLiteral("/home"));
    // On the first tab the back is not taken (nothing to pop).
    QVERIFY(!app.router->handleSystemBack());
    QCOMPARE(app.location(), QStringLiteral("/home"));
    // Alt+Left is the system back on the desktop.
    app.router->go(QStringLiteral("/tables"));
    QTest::keyClick(app.router->widget(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(app.location(), QStringLiteral("/home"));
    // A detail page above the shell pops as usual.
    app.pushAndForget(QStringLiteral("/orders/3"));
    QCOMPARE(app.location(), QStringLiteral("/orders/3"));
    QVERIFY(app.router->handleSystemBack());
    // Retried because the pop may finish after handleSystemBack returns. It uncovers "/home", the
    // location the page was pushed over.
    QTRY_COMPARE(app.location(), QStringLiteral("/home"));
  }

  void theAccountShowsNameAndPosition() {
    AppRouterFixture app({employeeRecordProvider.overrideWith(cashierRecord)}, 1280);
    app.signIn(everyPermission);
    SideMenuAccount* account = shellOf(app)->sideMenu()->account();
    // The record arrives through an asynchronous provider, so the position may fill in later than
    // the first layout.
    QTRY_COMPARE(account->positionText(), QStringLiteral("Thu ngân"));
    QCOMPARE(account->nameText(), QStringLiteral("Nguyễn Văn An"));
    auto* button = account->findChild<PressableInkTile*>(QStringLiteral("side-menu-account-button"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(app.location(), QStringLiteral("/me/profile"));
  }

  // Without the override the position has to be an empty text, not a placeholder or an error.
  void thePositionIsEmptyWithoutARecord() {
    AppRouterFixture app({}, 1280);
    app.signIn(everyPermission);
    settle();
    QCOMPARE(shellOf(app)->sideMenu()->account()->positionText(), QString());
  }

  // A pending order flags each section whose key is held, so one order can flag two. The last
  // column follows the "tables" key alone: paid tables flag nothing, but they had to be loaded to
  // find that out.
  void attentionFollowsOrdersTablesAndPermissions_data() {
    QTest::addColumn<PermissionSet>("permissions");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<qint64>("unpaid");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("tablesLoaded");
    QTest::newRow("pending with both keys")
        << PermissionSet{"orders", "kitchen"} << true << qint64(0) << QStringList{"/kitchen", "/orders"} << false;
    QTest::newRow("pending, kitchen only")
        << PermissionSet{"kitchen"} << true << qint64(0) << QStringList{"/kitchen"} << false;
    QTest::newRow("pending, neither key") << PermissionSet{"menu"} << true << qint64(0) << QStringList{} << false;
    QTest::newRow("nothing pending") << PermissionSet{"orders", "kitchen"} << false << qint64(0) << QStringList{}
                                     << false;
    QTest::newRow("unpaid table") << PermissionSet{"tables"} << false << qint64(15000) << QStringList{"/tables"}
                                  << true;
    QTest::newRow("paid tables") << PermissionSet{"tables"} << false << qint64(0) << QStringList{} << true;
  }
  void attentionFollowsOrdersTablesAndPermissions() {
    QFETCH(PermissionSet, permissions);
    QFETCH(bool, pending);
    QFETCH(qint64, unpaid);
    QFETCH(QStringList, expected);
    QFETCH(bool, tablesLoaded);
    // Both variables must be set before the fixture is built, because signing in can already start
    // the loading.
    tablesLoads = 0;
    unpaidAtTable = unpaid;
    AppRouterFixture app(
        {liveOrdersProvider.overrideWith(
             [pending] { return std::make_unique<LiveOrdersNotifier>(pending ? onePendingOrder : oneReadyOrder); }),
         tablesStatusProvider.overrideWith([] { return std::make_unique<TablesStatusNotifier>(countedTables); }),
         // The dashboard under the shell counts the tables whatever the permissions.
         homeSummaryProvider.overrideWithValue(HomeSummary{})},
        1280);
    app.signIn(permissions);
    // Without this wait, the rows that expect no sections would pass at once, before any order had
    // arrived.
    QTRY_VERIFY(app.container.read(liveOrdersProvider).isData());
    settle();
    QTRY_COMPARE(sortedSections(app), expected);
    // Without the "tables" key the loader must never run. The number of loads is left open, only
    // zero or more than zero counts.
    QCOMPARE(tablesLoads > 0, tablesLoaded);
    // The dots of the side menu show the same set.
    QStringList flagged =
        flaggedOf(shellOf(app)->sideMenu()->tabItems()) + flaggedOf(shellOf(app)->sideMenu()->workItems());
    flagged.removeDuplicates();
    // Tabs come before work entries in the joined list, so "/orders", "/kitchen" has to be sorted
    // into "/kitchen", "/orders" to match the expected order.
    flagged.sort();
    QCOMPARE(flagged, expected);
  }

  void flaggedEntriesSayTheyHavePendingWork() {
    AppRouterFixture app(
        {liveOrdersProvider.overrideWith([] { return std::make_unique<LiveOrdersNotifier>(onePendingOrder); })}, 390);
    app.signIn({"orders"});
    BottomTabItem* orders = nullptr;
    // Each attempt fetches the item again, in case the bar has replaced its items. value(1) gives
    // null when the list is too short, and the && then stops before the pointer is used.
    QTRY_VERIFY((orders = shellOf(app)->bottomTabBar()->items().value(1)) && orders->data().flagged);
    // The flag has to be part of the accessible name too, since a screen reader cannot see the
    // dot.
    QCOMPARE(orders->accessibleName(), QStringLiteral("Đơn — có việc cần xử lý"));
  }
};

CORVEL_TEST(HomeShellTest);
#include "tst_home_shell.moc"
