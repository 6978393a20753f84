/*
 * Sends a Router through go, push and pop and checks when a page change animates, what ends it and
 * which widgets stay visible. A RouteTable supplies the router's configuration and its shell, and
 * is declared before the router so that it outlives it. In these routes /home, /orders and
 * /me/profile sit inside the shell, while /orders/7 covers the whole window. Tests that expect an
 * animation first show the router's widget, since a hidden router changes pages at once.
 */
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "tests/platform/router/router_fixture.h"
#include "tests/support/test_main.h"

#include <QTest>

// QtTest keeps data columns as QVariant, so the enum must be a metatype before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(corvel::platform::PageKind)

using namespace corvel::platform;
using namespace std::chrono_literals;
using corvel::test::RouteTable;

namespace {

const QColor fill(0xF8, 0xFA, 0xFC);

// Splash gets zero durations and so has nothing to run. The other kinds get 120 ms and 80 ms, well
// inside the 5 s that QTRY_VERIFY waits by default.
PageTransition transition(PageKind kind) {
  if (kind == PageKind::splashPage) return PageTransition{kind, 0ms, 0ms, QColor()};
  return PageTransition{kind, 120ms, 80ms, kind == PageKind::zoomPage ? QColor() : fill};
}

// Shows the router's widget as a window of the given width.
void show(Router& router, int width) {
  router.widget()->resize(width, 700);
  router.widget()->show();
  QVERIFY(QTest::qWaitForWindowExposed(router.widget()));
}

}  // namespace

class RouterTransitionsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void transitionsRunAndFinish_data() {
    QTest::addColumn<PageKind>("kind");
    QTest::newRow("zoom") << PageKind::zoomPage;
    QTest::newRow("fade through") << PageKind::fadeThroughPage;
    QTest::newRow("shared axis") << PageKind::sharedAxisPage;
    QTest::newRow("splash") << PageKind::splashPage;
  }
  void transitionsRunAndFinish() {
    QFETCH(PageKind, kind);
    // The splash row goes through the same steps but must report no running change after any of
    // them.
    const bool animates = kind != PageKind::splashPage;
    RouteTable table;
    Router router(table.config(QStringLiteral("/home"), transition(kind), transition(kind)));
    show(router, 390);
    QVERIFY(!router.isAnimating());  // the first page just appears

    // Inside the shell: only the shell's page area changes.
    QPointer<QWidget> home = router.topPage();
    router.go(QStringLiteral("/orders"));
    QCOMPARE(router.isAnimating(), animates);
    QVERIFY(router.topPage()->isVisible());  // under the painted change
    QVERIFY(table.shell->isVisible());
    (void)router.widget()->grab();  // a frame of the change
    QTRY_VERIFY(!router.isAnimating());
    // The QPointer turns null when the page left by go() is deleted. The check retries because
    // deletion may come later than the end of the animation.
    QTRY_VERIFY(home.isNull());

    // Over the whole window, forward and back.
    QPointer<QWidget> orders = router.topPage();
    auto task = router.push(QStringLiteral("/orders/7"));
    QCOMPARE(router.isAnimating(), animates);
    (void)router.widget()->grab();
    QTRY_VERIFY(!router.isAnimating());
    // Read after the change has ended: the detail page now covers the window, so the shell is
    // hidden, unlike in the change inside the shell above.
    QVERIFY(!table.shell->isVisible());
    QPointer<QWidget> detail = router.topPage();
    router.pop();
    QCOMPARE(router.isAnimating(), animates);
    (void)router.widget()->grab();
    QTRY_VERIFY(!router.isAnimating());
    QTRY_VERIFY(detail.isNull());
    // pop() must bring back the very widget that push() covered, not a rebuilt page.
    QCOMPARE(router.topPage(), orders.data());
    QVERIFY(orders->isVisible());
  }

  // Plain QVERIFY instead of QTRY_VERIFY: with animations off, the final state must hold as soon
  // as go, push or pop returns.
  void disabledAnimationsChangePagesAtOnce() {
    RouteTable table;
    Router router(
        table.config(QStringLiteral("/home"), transition(PageKind::fadeThroughPage), transition(PageKind::zoomPage)));
    show(router, 1280);
    router.setAnimationsEnabled(false);
    router.go(QStringLiteral("/orders"));
    QVERIFY(!router.isAnimating());
    QVERIFY(router.topPage()->isVisible());
    auto task = router.push(QStringLiteral("/orders/7"));
    QVERIFY(!router.isAnimating());
    QVERIFY(!table.shell->isVisible());
    router.pop();
    QVERIFY(!router.isAnimating());
    QVERIFY(table.shell->isVisible());

    // Switching off ends a change that runs.
    router.setAnimationsEnabled(true);
    router.go(QStringLiteral("/home"));
    QVERIFY(router.isAnimating());
    router.setAnimationsEnabled(false);
    QVERIFY(!router.isAnimating());
  }

  void aNavigationDuringAChangeEndsIt() {
    RouteTable table;
    // 10 s is longer than the 5 s QTRY_VERIFY waits, so an end seen in this test comes from the
    // interruption and not from the timer.
    const PageTransition slow{PageKind::sharedAxisPage, 10s, 10s, fill};
    Router router(table.config(QStringLiteral("/home"), slow, PageTransition{PageKind::zoomPage, 10s, 10s, {}}));
    show(router, 800);
    // Changes inside the shell run in its own Navigator, while router.isAnimating() is true for
    // those and for window changes. Asking the Navigator directly tells the two apart.
    auto* shellNavigator = table.shell->findChild<Navigator*>();
    QVERIFY(shellNavigator);

    router.go(QStringLiteral("/orders"));
    QVERIFY(shellNavigator->isAnimating());
    auto task = router.push(QStringLiteral("/orders/7"));  // the shell's change ends, the window's starts
    QVERIFY(!shellNavigator->isAnimating());
    QVERIFY(router.isAnimating());
    router.go(QStringLiteral("/me/profile"));  // back into the shell, from the detail page
    QVERIFY(router.isAnimating());
    router.setAnimationsEnabled(false);
    QVERIFY(!router.isAnimating());
    QCOMPARE(router.state().path, QStringLiteral("/me/profile"));
    QVERIFY(router.topPage()->isVisible());
    QVERIFY(table.shell->isVisible());
    // Pages may stay as hidden children, so visible ones are counted, not children as such.
    int shown = 0;
    for (QWidget* child : router.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      shown += child->isVisible() ? 1 : 0;
    }
    QCOMPARE(shown, 1);  // only the shell: no overlay left behind

    // A resize ends a change too: its pictures no longer fit.
    router.setAnimationsEnabled(true);
    router.go(QStringLiteral("/home"));
    QVERIFY(router.isAnimating());
    router.widget()->resize(1024, 700);
    QTRY_VERIFY(!router.isAnimating());
  }

  // Uses the same animated transitions as the disabled test and leaves animations on; the missing
  // show() alone makes the changes immediate.
  void hiddenRouterDoesNotAnimate() {
    RouteTable table;
    Router router(
        table.config(QStringLiteral("/home"), transition(PageKind::fadeThroughPage), transition(PageKind::zoomPage)));
    router.go(QStringLiteral("/orders"));
    QVERIFY(!router.isAnimating());
    auto task = router.push(QStringLiteral("/orders/7"));
    QVERIFY(!router.isAnimating());
  }
};
CORVEL_TEST(RouterTransitionsTest);

#include "tst_router_transitions.moc"
