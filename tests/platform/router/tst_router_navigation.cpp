/*
 * Drives a Router over RouteTable's pages and checks its stack, its signals, the results handed to
 * whoever pushed, and which widgets live or die. go replaces the stack, push adds a page and
 * returns a task, and pop finishes that task with a value; a page that leaves another way finishes
 * it with an invalid QVariant. Redirects read a Session that the tests flip by hand, and run again
 * when the refresh source emits. Popped widgets and awaited results may need the event loop, so
 * several checks use QTRY macros or runTask instead of comparing at once.
 */
#include "platform/router/location.h"
#include "platform/router/router.h"
#include "tests/platform/router/router_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace corvel::platform;
using corvel::test::RouteTable;
using corvel::test::runTask;

namespace {

// Stands for the session providers that the redirect reads.
class SessionSignal : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  // Carries no data: the redirect reads the Session itself, so a test changes the Session first
  // and emits afterwards.
  void changed();
};

// The redirect lambdas hold it by reference, so it is declared before the Router that calls them.
struct Session {
  bool signedIn = false;
};

// An empty result lets the target stand. Signed out, any path but /login leads to /login; signed
// in, /login and /splash lead to /home. Each answer is itself a path the function leaves alone, so
// a chain ends after one hop. Comparing path, not location, keeps a query from changing the
// outcome.
std::optional<QString> signInRedirect(const Session& session, const RouterState& target) {
  const bool open = target.path == QLatin1String("/login");
  // The optional is spelled out because the two branches of the conditional need a common type,
  // and nullopt and a QString have none.
  if (!session.signedIn) return open ? std::nullopt : std::optional<QString>(QStringLiteral("/login"));
  if (open || target.path == QLatin1String("/splash")) return QStringLiteral("/home");
  return std::nullopt;
}

// Lists the stack from the bottom up, without queries, so the last entry is the page on top.
QStringList locations(const QList<RouterState>& pages) {
  QStringList all;
  for (const RouterState& page : pages) all << page.matchedLocation;
  return all;
}

// A page of the stack by its route pattern (pages that left are deleted first).
QWidget* pageOf(Router& router, const QString& pattern) {
  // Without this a popped page still waiting for its deleteLater could be found under the same
  // object name. It lets callers take a null result as proof that the page is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return router.widget()->findChild<QWidget*>(RouteTable::pageName(pattern));
}

// Shared with the coroutine through a shared_ptr, so the test can still read it after the awaiter,
// or the coroutine, has ended.
struct AwaitOutcome {
  bool resumed = false;
  bool awaiterGone = false;
  QVariant value;
};

// Pushes a page and waits for its result, as a view does.
class Awaiter : public QObject {
 public:
  // Written only if the awaiter is still alive when the push finishes.
  QVariant result;

  // The coroutine does not keep its object alive, so the QPointer is made before the wait and
  // checked before a member is touched. The location and the outcome are taken by value because
  // they must last across the suspension; a reference could dangle by then.
  QCoro::Task<> pushAndWait(Router* router, QString location, std::shared_ptr<AwaitOutcome> outcome) {
    QPointer<Awaiter> self(this);
    const QVariant value = co_await router->push(std::move(location));
    outcome->resumed = true;
    outcome->value = value;
    if (!self) {
      outcome->awaiterGone = true;
      co_return;
    }
    self->result = value;
  }
};

}  // namespace

// In each test the RouteTable is declared before the Router, since the page builders capture the
// table's address and have to find it alive as long as the router can build.
class RouterNavigationTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goReadsParametersQueryAndExtra() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/login")));
    QSignalSpy changed(&router, &Router::locationChanged);

    // The location and path keep the escapes as given, while parameters come out decoded: p%2F1
    // reads as p/1, still one segment.
    router.go(QStringLiteral("/payments/p%2F1/confirm?orderId=42&note=B%C3%A0n%203"), QStringLiteral("extra"));
    const RouterState state = router.state();
    QCOMPARE(state.location, QStringLiteral("/payments/p%2F1/confirm?orderId=42&note=B%C3%A0n%203"));
    QCOMPARE(state.path, QStringLiteral("/payments/p%2F1/confirm"));
    QCOMPARE(state.fullPath, QStringLiteral("/payments/:paymentId/confirm"));
    QCOMPARE(state.pathParameter(QStringLiteral("paymentId")), QStringLiteral("p/1"));
    QCOMPARE(state.queryParameter(QStringLiteral("orderId")), QStringLiteral("42"));
    QCOMPARE(state.queryParameter(QStringLiteral("note")), QStringLiteral("Bàn 3"));
    QCOMPARE(state.queryParameter(QStringLiteral("absent"), QStringLiteral("")), QString(""));
    QCOMPARE(state.extra.toString(), QStringLiteral("extra"));
    // The spy was attached after construction, so the first navigation to /login is not counted.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<RouterState>().location, state.location);

    // A push carries its own extra; an extra that is no text stays what it is.
    auto labelled = router.push(QStringLiteral("/sessions/9/order"), QStringLiteral("Bàn 3"));
    QCOMPARE(router.state().extra.toString(), QStringLiteral("Bàn 3"));
    QCOMPARE(router.state().pathParameter(QStringLiteral("sessionId")), QStringLiteral("9"));
    auto numbered = router.push(QStringLiteral("/sessions/10/order"), 7);
    QCOMPARE(router.state().extra.typeId(), QMetaType::Int);
    auto bare = router.push(QStringLiteral("/sessions/11/order"));
    QVERIFY(!router.state().extra.isValid());
    // One go and three pushes. The tasks are kept in locals but need not be awaited for the pushes
    // to take effect.
    QCOMPARE(changed.count(), 4);
  }

  // A screen that leaves by popOr goes back to the page below it, or to the fallback when it
  // was opened on its own (a link, a restart).
  void popOrPopsOrGoesToTheFallback() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders/7")));
    // A single page is on the stack, so there is nothing to pop and the fallback is taken.
    router.popOr(QStringLiteral("/orders"));
    QTRY_COMPARE(router.location(), QStringLiteral("/orders"));
    auto task = router.push(QStringLiteral("/orders/8"));
    QCOMPARE(router.location(), QStringLiteral("/orders/8"));
    // Two pages now, so the top one is popped and /home is ignored.
    router.popOr(QStringLiteral("/home"));
    QTRY_COMPARE(router.location(), QStringLiteral("/orders"));
  }

  void pushAndPopHandTheResult() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    // The last page stays: with one page on the stack, pop refuses, returns false and leaves the
    // location as it was.
    QVERIFY(!router.canPop());
    QVERIFY(!router.pop(QStringLiteral("nothing")));
    QSignalSpy pushed(&router, &Router::pagePushed);
    QSignalSpy popped(&router, &Router::pagePopped);

    auto task = router.push(QStringLiteral("/orders/7"));
    QCOMPARE(router.location(), QStringLiteral("/orders/7"));
    QVERIFY(router.canPop());
    QCOMPARE(pushed.count(), 1);
    // The signal's second argument is the page's widget, which must already be the top page when
    // the spy is read.
    QCOMPARE(pushed.at(0).at(1).value<QWidget*>(), router.topPage());

    // A zero timer fires only once events are processed, so the pop comes while the task is being
    // awaited. The block further down covers the opposite order, pop first and await after.
    QTimer::singleShot(0, &router, [&router] { QVERIFY(router.pop(QStringLiteral("paid"))); });
    QCOMPARE(runTask(std::move(task)).toString(), QStringLiteral("paid"));
    QCOMPARE(router.location(), QStringLiteral("/orders"));
    QVERIFY(!router.canPop());
    QCOMPARE(popped.count(), 1);
    QCOMPARE(popped.at(0).at(0).value<RouterState>().matchedLocation, QStringLiteral("/orders/7"));
    QCOMPARE(popped.at(0).at(1).toString(), QStringLiteral("paid"));

    // Popped before anybody awaits: the result is kept for the awaiter.
    auto early = router.push(QStringLiteral("/orders/8"));
    router.pop(42);
    QCOMPARE(runTask(std::move(early)).toInt(), 42);

    // A task nobody awaits is fine too.
    (void)router.push(QStringLiteral("/orders/9"));
    router.pop();
    QCOMPARE(router.location(), QStringLiteral("/orders"));
  }

  // Unlike a go to the current location, a push of the same one is not folded into it. Each page
  // gets its own key and its own widget, so results cannot be mixed up.
  void pushingTheSameLocationTwiceGivesTwoPages() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    auto first = router.push(QStringLiteral("/orders/7"));
    auto second = router.push(QStringLiteral("/orders/7"));
    const QList<RouterState> pages = router.pages();
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[1].pageKey != pages[2].pageKey);
    QCOMPARE(table.builds.value(QStringLiteral("/orders/:orderId")), 2);
    // Pops work from the top, so the first value, 2, belongs to the second push. The tasks are
    // then awaited in that order too, though each holds its own result.
    router.pop(2);
    router.pop(1);
    QCOMPARE(runTask(std::move(second)).toInt(), 2);
    QCOMPARE(runTask(std::move(first)).toInt(), 1);
  }

  void anAwaiterDestroyedWhileWaitingIsLeftAlone() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    auto outcome = std::make_shared<AwaitOutcome>();
    // Made with new so that it can be destroyed in the middle of the wait. Its coroutine stays
    // suspended and is resumed by the pop below.
    auto* awaiter = new Awaiter;
    (void)awaiter->pushAndWait(&router, QStringLiteral("/orders/7"), outcome);
    QCOMPARE(router.location(), QStringLiteral("/orders/7"));
    delete awaiter;
    router.pop(QStringLiteral("late"));
    // The resumption may come through the event loop, hence the retrying check and not a direct
    // one.
    QTRY_VERIFY(outcome->resumed);
    QVERIFY(outcome->awaiterGone);
    QCOMPARE(outcome->value.toString(), QStringLiteral("late"));

    // One that stays gets its result.
    auto kept = std::make_shared<AwaitOutcome>();
    Awaiter stays;
    (void)stays.pushAndWait(&router, QStringLiteral("/orders/8"), kept);
    router.pop(QStringLiteral("now"));
    QTRY_VERIFY(kept->resumed);
    QCOMPARE(stays.result.toString(), QStringLiteral("now"));
  }

  void theRouterGoingAwayEndsEveryWait() {
    RouteTable table;
    auto router = std::make_unique<Router>(table.config(QStringLiteral("/orders")));
    // The task outlives the router, so its wait must be ended by the destructor; otherwise runTask
    // would have nothing to finish on.
    auto task = router->push(QStringLiteral("/orders/7"));
    QPointer<QWidget> view = router->widget();
    router.reset();
    QVERIFY(view.isNull());  // it had no parent: it went with the router
    QVERIFY(!runTask(std::move(task)).isValid());

    // A pop's result still on its way is handed over by the destructor.
    router = std::make_unique<Router>(table.config(QStringLiteral("/orders")));
    auto popped = router->push(QStringLiteral("/orders/8"));
    // No events are processed between the pop and the reset, which leaves the destructor to
    // deliver "done" and not an empty result.
    router->pop(QStringLiteral("done"));
    router.reset();
    QCOMPARE(runTask(std::move(popped)).toString(), QStringLiteral("done"));
  }

  void coveredPageKeepsItsState() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    // With transitions off, visibility can be checked straight after a push or pop.
    router.setAnimationsEnabled(false);
    // A child counts as visible only when its ancestors are shown too, so the router's widget has
    // to be shown for the checks below to mean anything.
    router.widget()->resize(390, 700);
    router.widget()->show();
    QPointer<QWidget> orders = pageOf(router, QStringLiteral("/orders"));
    QVERIFY(orders);
    auto* field = orders->findChild<QLineEdit*>(QStringLiteral("field"));
    field->setText(QStringLiteral("đang gõ dở"));
    // setText leaves the cursor at the end, position 10 here, so a 4 found afterwards shows that
    // the very same field survived and was not filled again.
    field->setCursorPosition(4);

    auto task = router.push(QStringLiteral("/orders/7"));
    QVERIFY(orders);
    QVERIFY(!orders->isVisible());
    QVERIFY(!table.shell->isVisible());  // the detail page covers the shell as well
    QVERIFY(router.topPage()->isVisible());

    router.pop();
    QTest::qWait(0);  // the popped page is deleted later
    QVERIFY(orders);
    QVERIFY(orders->isVisible());
    QCOMPARE(field->text(), QStringLiteral("đang gõ dở"));
    QCOMPARE(field->cursorPosition(), 4);
    // One build in total: the page was hidden and shown again, not made anew.
    QCOMPARE(table.builds.value(QStringLiteral("/orders")), 1);
    QVERIFY(!pageOf(router, QStringLiteral("/orders/:orderId")));
  }

  void goReplacesTheStack() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    auto detail = router.push(QStringLiteral("/orders/7"));
    auto order = router.push(QStringLiteral("/sessions/3/order"));
    // Taken before the go, so that the deletion of the old bottom page can be watched through the
    // pointer.
    QPointer<QWidget> ordersPage = pageOf(router, QStringLiteral("/orders"));
    QSignalSpy removed(&router, &Router::pageRemoved);
    QSignalSpy pushed(&router, &Router::pagePushed);
    QSignalSpy changed(&router, &Router::locationChanged);

    router.go(QStringLiteral("/home"));
    QCOMPARE(locations(router.pages()), QStringList{"/home"});
    QVERIFY(!router.canPop());
    QStringList gone;
    for (const QList<QVariant>& signal : removed) gone << signal.at(0).value<RouterState>().matchedLocation;
    QCOMPARE(gone, (QStringList{"/sessions/3/order", "/orders/7", "/orders"}));  // top first
    // However many pages leave, the replacement counts as one navigation: one page pushed and one
    // change of location.
    QCOMPARE(pushed.count(), 1);
    QCOMPARE(changed.count(), 1);
    // Both pushed pages left without a pop, so their tasks end with an invalid value.
    QVERIFY(!runTask(std::move(detail)).isValid());
    QVERIFY(!runTask(std::move(order)).isValid());
    QTRY_VERIFY(ordersPage.isNull());

    // The same location again changes nothing.
    router.go(QStringLiteral("/home"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(table.builds.value(QStringLiteral("/home")), 1);
  }

  void shellRouteKeepsItsShell() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/home")));
    router.setAnimationsEnabled(false);
    router.widget()->resize(1280, 800);
    router.widget()->show();
    // A copy of its own, because table.shell is overwritten whenever a shell is built. Comparing
    // the two later shows whether the shell was replaced.
    QPointer<QWidget> shell = table.shell;
    QVERIFY(shell);
    QVERIFY(shell->isVisible());
    QVERIFY(shell->isAncestorOf(router.topPage()));
    QCOMPARE(Router::of(router.topPage()), &router);
    QCOMPARE(Router::of(shell), &router);

    // The order matters for what follows: the loop ends on /me/profile, which leaves a parent and
    // a child on the stack.
    for (const QString& tab :
         {QStringLiteral("/orders"), QStringLiteral("/me"), QStringLiteral("/home"), QStringLiteral("/me/profile")}) {
      router.go(tab);
      QCOMPARE(router.state().path, tab);
      QVERIFY(shell->isAncestorOf(router.topPage()));
      QVERIFY(router.topPage()->isVisible());
    }
    QCOMPARE(table.shellBuilds, 1);
    QCOMPARE(table.shell, shell);

    // A child stacks on its parent page, which the next go keeps.
    QCOMPARE(locations(router.pages()), (QStringList{"/me", "/me/profile"}));
    QPointer<QWidget> me = pageOf(router, QStringLiteral("/me"));
    router.go(QStringLiteral("/me/account/delete"));
    // pageOf first carries out pending deletions, so a rebuilt /me would show up here as another
    // address. Only the child differs between the two chains, and only it is exchanged.
    QCOMPARE(pageOf(router, QStringLiteral("/me")), me.data());
    QVERIFY(router.canPop());
    router.pop();
    QCOMPARE(router.location(), QStringLiteral("/me"));
    QVERIFY(me->isVisible());

    // A top-level page covers the shell without removing it; a push inside the shell stays in it.
    auto detail = router.push(QStringLiteral("/orders/7"));
    QVERIFY(!shell->isAncestorOf(router.topPage()));
    QVERIFY(!shell->isVisible());
    router.pop();
    QVERIFY(shell->isVisible());
    // The stack holds /me alone at this point. The push adds just the last page of the matched
    // chain, so /me does not appear twice.
    auto profile = router.push(QStringLiteral("/me/profile"));
    QVERIFY(shell->isAncestorOf(router.topPage()));
    QCOMPARE(locations(router.pages()), (QStringList{"/me", "/me/profile"}));

    // Leaving the shell's routes removes it.
    router.go(QStringLiteral("/login"));
    // /login lies outside the shell, so no page needs it any longer. Its deletion comes with the
    // event loop, and the next tab gets a second shell.
    QTRY_VERIFY(shell.isNull());
    router.go(QStringLiteral("/orders"));
    QCOMPARE(table.shellBuilds, 2);
  }

  void redirectRunsBeforeEveryNavigation() {
    RouteTable table;
    Session session;
    RouterConfig config = table.config(QStringLiteral("/splash"));
    QStringList asked;
    // Noting each target shows how often the redirect is asked, not just where it ends.
    config.redirect = [&session, &asked](const RouterState& target) {
      asked << target.location;
      return signInRedirect(session, target);
    };
    Router router(std::move(config));
    QCOMPARE(router.location(), QStringLiteral("/login"));
    // The answer to a redirect is put to the redirect again: /splash gives /login, and /login is
    // left to stand.
    QCOMPARE(asked, (QStringList{"/splash", "/login"}));
    QCOMPARE(table.builds.value(QStringLiteral("/splash")), 0);  // never built: redirected first

    router.go(QStringLiteral("/orders/7"));
    QCOMPARE(router.location(), QStringLiteral("/login"));
    QCOMPARE(table.builds.value(QStringLiteral("/orders/:orderId")), 0);

    session.signedIn = true;
    // The router is already at /login. The redirect must still be asked before the location is
    // found unchanged, or the user would stay on the sign-in page.
    router.go(QStringLiteral("/login"));
    QCOMPARE(router.location(), QStringLiteral("/home"));

    // A redirected push becomes a go; its result is empty at once.
    session.signedIn = false;
    // The redirect replaces the whole stack with /login, so no page is left that could hand back a
    // result.
    auto task = router.push(QStringLiteral("/orders/7"));
    QCOMPARE(locations(router.pages()), QStringList{"/login"});
    QVERIFY(!runTask(std::move(task)).isValid());
  }

  void redirectRunsAgainOnRefresh() {
    RouteTable table;
    Session session{true};
    SessionSignal source;
    RouterConfig config = table.config(QStringLiteral("/splash"));
    config.redirect = [&session](const RouterState& target) { return signInRedirect(session, target); };
    Router router(std::move(config));
    router.setRefreshSource(&source, &SessionSignal::changed);
    QCOMPARE(router.location(), QStringLiteral("/home"));
    auto detail = router.push(QStringLiteral("/orders/7"));
    QSignalSpy changed(&router, &Router::locationChanged);

    // The redirect lets /orders/7 stand, so the refresh neither rebuilds the stack nor reports a
    // change, and the page below it stays as well.
    Q_EMIT source.changed();  // nothing changed for the redirect: the stack stays
    QCOMPARE(changed.count(), 0);
    QCOMPARE(router.pages().size(), 2);

    session.signedIn = false;  // signed out on an order's page
    // Now the same question gives /login, and the refresh acts like a go: both pages leave and the
    // pending push ends without a value.
    Q_EMIT source.changed();
    QCOMPARE(locations(router.pages()), QStringList{"/login"});
    QCOMPARE(changed.count(), 1);
    QVERIFY(!runTask(std::move(detail)).isValid());

    session.signedIn = true;
    Q_EMIT source.changed();
    QCOMPARE(router.location(), QStringLiteral("/home"));

    // A later source replaces the earlier one.
    SessionSignal other;
    router.setRefreshSource(&other, &SessionSignal::changed);
    session.signedIn = false;
    // The redirect would send /home to /login now, so staying at /home proves that the first
    // source is no longer listened to.
    Q_EMIT source.changed();
    QCOMPARE(router.location(), QStringLiteral("/home"));
    Q_EMIT other.changed();
    QCOMPARE(router.location(), QStringLiteral("/login"));
  }

  // Five redirects in a row are followed and a sixth is refused; the rows sit on both sides of
  // that edge.
  void redirectsStopAtTheLimit_data() {
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("lands");
    QTest::newRow("one") << 1 << true;
    QTest::newRow("five") << 5 << true;
    QTest::newRow("six") << 6 << false;
  }
  void redirectsStopAtTheLimit() {
    QFETCH(int, hops);
    QFETCH(bool, lands);
    RouteTable table;
    RouterConfig config = table.config(QStringLiteral("/login"));
    // Captured by reference and raised only after the router is built, though the start at /login
    // is no hop in any case.
    int target = 0;
    config.redirect = [&target](const RouterState& state) -> std::optional<QString> {
      if (state.fullPath != QLatin1String("/hop/:n")) return std::nullopt;
      const int n = state.pathParameter(QStringLiteral("n")).toInt();
      if (n >= target) return std::nullopt;
      // With a target of 5 the chain runs from /hop/0 to /hop/5 and stops there, since 5 >= 5.
      // With 6 it would need one step more than the limit allows.
      return QStringLiteral("/hop/") + QString::number(n + 1);
    };
    Router router(std::move(config));
    target = hops;
    router.go(QStringLiteral("/hop/0"));
    if (lands) {
      QCOMPARE(router.location(), QStringLiteral("/hop/") + QString::number(hops));
      QVERIFY(!router.state().hasError());
    } else {
      QCOMPARE(router.state().error, RouteError::redirectLimit);
      QCOMPARE(router.topPage()->objectName(), QStringLiteral("routerErrorPage"));
      // Redirects are settled before a page is built, so none of the hops on the way leaves a
      // widget behind.
      QCOMPARE(table.builds.value(QStringLiteral("/hop/:n")), 0);
    }
  }

  void aRedirectLoopShowsTheErrorPage() {
    RouteTable table;
    RouterConfig config = table.config(QStringLiteral("/login"));
    // The two orders send to each other, the second with a query added, so the repeated path is
    // not the same text as the first. An answer equal to the target, as for /home, counts as no
    // redirect.
    config.redirect = [](const RouterState& state) -> std::optional<QString> {
      if (state.path == QLatin1String("/orders/1")) return QStringLiteral("/orders/2");
      if (state.path == QLatin1String("/orders/2")) return QStringLiteral("/orders/1?again=1");
      if (state.path == QLatin1String("/home")) return QStringLiteral("/home");  // to itself: stays
      return std::nullopt;
    };
    Router router(std::move(config));
    router.go(QStringLiteral("/orders/1"));
    QCOMPARE(router.state().error, RouteError::redirectLoop);
    auto* text = router.topPage()->findChild<QLabel*>(QStringLiteral("routerErrorText"));
    QVERIFY(text);
    // Plain text keeps markup in a location from being rendered, since the label shows text that
    // comes from the location.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // The check looks for these steps within the text, so the page may say more around them.
    QVERIFY2(text->text().contains(QStringLiteral("/orders/1 → /orders/2 → /orders/1?again=1")),
             qPrintable(text->text()));
    QVERIFY(!router.canPop());

    router.go(QStringLiteral("/home"));
    QCOMPARE(router.location(), QStringLiteral("/home"));
  }

  void unknownLocationsShowTheErrorPage() {
    RouteTable table;
    // An unknown start does not throw: the router is built and shows the error page. The config is
    // passed by copy because it is changed and used again for a second router below.
    RouterConfig config = table.config(QStringLiteral("/nowhere?x=<b>bold</b>"));
    Router router(config);
    QCOMPARE(router.state().error, RouteError::notFound);
    auto* text = router.topPage()->findChild<QLabel*>(QStringLiteral("routerErrorText"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QVERIFY(text->text().contains(QStringLiteral("/nowhere")));

    // A push of an unknown location lays the error page on top, and it pops like any page.
    router.go(QStringLiteral("/orders"));
    auto task = router.push(QStringLiteral("/orders/7/extra"));
    QCOMPARE(router.state().error, RouteError::notFound);
    router.pop(QStringLiteral("back"));
    QCOMPARE(runTask(std::move(task)).toString(), QStringLiteral("back"));

    // The app may give its own page.
    config.errorPageBuilder = [](const RouterState& state, QWidget* parent) {
      auto* page = new QLabel(state.location, parent);
      page->setObjectName(QStringLiteral("appErrorPage"));
      return page;
    };
    Router custom(config);
    QCOMPARE(custom.topPage()->objectName(), QStringLiteral("appErrorPage"));
  }

  // With the start put off until the router's widget is placed, every page and shell, the first
  // ones too, is constructed inside the window it will show in.
  void pagesAreBornInsideTheWindow_data() {
    // The first row starts outside the shell, so the shell is built by a later go; the second
    // needs the shell and a parent page at the very start.
    QTest::addColumn<QString>("first");
    QTest::newRow("a page") << QStringLiteral("/login");
    QTest::newRow("a shell page") << QStringLiteral("/me/profile");
  }
  void pagesAreBornInsideTheWindow() {
    QFETCH(QString, first);
    RouteTable table;
    RouterConfig config = table.config(first);
    // Puts the first navigation off from the constructor to the call of widget() with a parent.
    config.startWithWidget = true;
    Router router(config);
    QVERIFY(router.pages().isEmpty());  // nothing built before the widget has its place

    QWidget window;
    router.widget(&window);
    QCOMPARE(router.location(), first);
    router.go(QStringLiteral("/orders"));
    router.go(QStringLiteral("/orders/7"));
    QVERIFY(!table.bornUnder.isEmpty());
    // RouteTable notes parent->window() while a page is being constructed. A page built without a
    // parent, or under a router widget not yet placed, would have noted something other than this
    // window, even if it was moved there later.
    for (auto it = table.bornUnder.cbegin(); it != table.bornUnder.cend(); ++it) {
      QVERIFY2(it.value() == &window, qPrintable(it.key()));
    }
  }

  void failingBuildersAndRedirectsShowTheErrorPage() {
    RouteTable table;
    RouterConfig config = table.config(QStringLiteral("/orders"));
    // page() supplies a working builder, which the next line replaces. back() is the route just
    // added, so the two steps must stay together.
    config.routes.push_back(table.page(QStringLiteral("/broken")));
    config.routes.back().builder = [](const RouterState&, QWidget*) -> QWidget* {
      throw std::runtime_error("no data");
    };
    config.routes.push_back(table.page(QStringLiteral("/empty")));
    config.routes.back().builder = [](const RouterState&, QWidget*) -> QWidget* { return nullptr; };
    config.redirect = [](const RouterState& state) -> std::optional<QString> {
      if (state.path == QLatin1String("/throws")) throw std::logic_error("bad state");
      return std::nullopt;
    };
    Router router(std::move(config));
    // Three ways to fail, one outcome: a builder that throws, a builder that returns null and a
    // redirect that throws. No route exists for /throws, so getting failed and not notFound shows
    // that the redirect's exception decides the result.
    for (const QString& location : {QStringLiteral("/broken"), QStringLiteral("/empty"), QStringLiteral("/throws")}) {
      router.go(location);
      QCOMPARE(router.state().error, RouteError::failed);
      QCOMPARE(router.topPage()->objectName(), QStringLiteral("routerErrorPage"));
    }
    // The state is that of the last location in the loop, so the text has to carry the message of
    // the exception thrown by the redirect.
    QVERIFY(router.state().errorText.contains(QStringLiteral("bad state")));
    // A failed push still lays a page on the stack, the error page, so it can be popped and its
    // task ends like any other.
    auto task = router.push(QStringLiteral("/broken"));
    QCOMPARE(router.state().error, RouteError::failed);
    QVERIFY(router.canPop());
    router.pop();
    QVERIFY(!runTask(std::move(task)).isValid());
  }

  void navigationsFromSignalHandlersRunAfterTheCurrentOne() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/home")));
    QStringList seen;
    connect(&router, &Router::locationChanged, &router, [&router, &seen](const RouterState& state) {
      seen << state.location;
      // Calls go from within the signal of another go. The test on /orders keeps the second
      // signal, for /me, from starting a third navigation.
      if (state.path == QLatin1String("/orders")) router.go(QStringLiteral("/me"));
    });
    router.go(QStringLiteral("/orders"));
    // Checked without waiting for events: the navigation asked for by the handler must be done
    // before the outer go returns.
    QCOMPARE(seen, (QStringList{"/orders", "/me"}));
    QCOMPARE(router.location(), QStringLiteral("/me"));
  }

  void backGuardIsAskedWhileItsOwnerIsShown() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/me/profile")));
    router.setAnimationsEnabled(false);
    int asked = 0;
    // The guard belongs to the shell widget. Returning true means it has dealt with the back
    // request; false lets the router go on and pop.
    router.addBackGuard(table.shell, [&router, &asked] {
      ++asked;
      if (router.state().path == QLatin1String("/home")) return false;
      router.go(QStringLiteral("/home"));
      return true;
    });

    // Below /me/profile lies /me, so an ordinary pop would have landed there. Ending at /home
    // shows that the guard ran in its place.
    QVERIFY(router.handleSystemBack());  // refused: the guard goes home instead of popping
    QCOMPARE(asked, 1);
    QCOMPARE(locations(router.pages()), QStringList{"/home"});
    // The guard is asked and lets it pass, but a single page cannot be popped. The false tells the
    // caller that the request was not used.
    QVERIFY(!router.handleSystemBack());  // allowed, but there is nothing to pop
    QCOMPARE(asked, 2);

    auto detail = router.push(QStringLiteral("/orders/7"));  // covers the shell: its guard sleeps
    QVERIFY(router.handleSystemBack());
    QCOMPARE(asked, 2);
    QCOMPARE(router.location(), QStringLiteral("/home"));

    router.go(QStringLiteral("/login"));  // the shell goes, and its guard with it
    QTRY_VERIFY(table.shell.isNull());
    router.go(QStringLiteral("/orders"));
    // A new shell has been built, but the guard was tied to the first one, so the count stays at 2
    // and the detail page is simply popped.
    auto again = router.push(QStringLiteral("/orders/7"));
    QVERIFY(router.handleSystemBack());
    QCOMPARE(asked, 2);

    // Removing the guard of no widget at all must be accepted.
    router.removeBackGuard(nullptr);
  }

  void mouseBackButtonAndAltLeftAreTheSystemBack() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    router.setAnimationsEnabled(false);
    router.widget()->resize(800, 600);
    router.widget()->show();
    // The simulated clicks and keys need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(router.widget()));

    auto first = router.push(QStringLiteral("/orders/7"));
    auto* field = router.topPage()->findChild<QLineEdit*>(QStringLiteral("field"));
    // The click goes to the text field, not to the router's widget, so the back button has to be
    // caught even when a child of the page is under the pointer.
    QTest::mouseClick(field, Qt::BackButton);
    QCOMPARE(router.location(), QStringLiteral("/orders"));

    auto second = router.push(QStringLiteral("/orders/8"));
    // Fetched again, because the earlier field belongs to the page that was just popped.
    field = router.topPage()->findChild<QLineEdit*>(QStringLiteral("field"));
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(router.location(), QStringLiteral("/orders"));
    QTest::keyClick(field, Qt::Key_Left);  // a plain arrow is the field's
    QCOMPARE(router.location(), QStringLiteral("/orders"));

    // Outside the router's widget the buttons mean nothing to it.
    auto third = router.push(QStringLiteral("/orders/9"));
    // A window of its own without a parent, so its events must not reach the router although both
    // live in one application.
    QLineEdit elsewhere;
    elsewhere.show();
    QTest::mouseClick(&elsewhere, Qt::BackButton);
    QTest::keyClick(&elsewhere, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(router.location(), QStringLiteral("/orders/9"));
  }

  void losingTheWidgetEmptiesTheStack() {
    RouteTable table;
    Router router(table.config(QStringLiteral("/orders")));
    auto detail = router.push(QStringLiteral("/orders/7"));
    QSignalSpy removed(&router, &Router::pageRemoved);
    {
      QWidget window;
      // The window now owns the router's widget, so leaving the scope destroys it while the Router
      // object lives on.
      router.widget()->setParent(&window);
    }  // the window deletes the router's widget and every page in it
    // Both /orders and /orders/7 are reported as removed, although the pages were deleted from
    // outside and not by a navigation.
    QCOMPARE(removed.count(), 2);
    QVERIFY(router.pages().isEmpty());
    QVERIFY(!runTask(std::move(detail)).isValid());
    // Asking for the widget again starts the router afresh, and it must remember the location it
    // had although its stack was emptied.
    QVERIFY(router.widget());  // a new widget, built at the last location
    QCOMPARE(router.location(), QStringLiteral("/orders/7"));
  }
};
// SessionSignal and the test class both carry Q_OBJECT in this source, so the moc include below
// serves the two of them. Awaiter declares no signals or slots and does without.
CORVEL_TEST(RouterNavigationTest);

#include "tst_router_navigation.moc"
