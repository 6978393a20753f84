/*
 * Drives async, event and notifier providers through a ProviderContainer and compares the states
 * they publish as short texts from describe(). Most loads come from ManualLoads, so a test decides
 * when the oldest unfinished one ends, and the retry tests run on a VirtualScheduler instead of
 * the real clock. A settled load reaches listeners and awaiters inside finish() or fail(), while a
 * rebuild after refresh or invalidate waits for a turn of the event loop or for the next use of
 * the provider. collect() records what an awaiter was answered.
 */
#include "platform/async/guard.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/provider_container.h"
#include "tests/platform/reactive/reactive_test_support.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QPointer>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel::platform;
using corvel::test::endTurn;
using corvel::test::FinalFailure;
using corvel::test::ManualLoads;
using corvel::test::runTask;

namespace {

using Outcomes = std::shared_ptr<QStringList>;

// Awaits `task` and writes its value or its error's text.
QCoro::Task<> collect(QCoro::Task<int> task, Outcomes outcomes) {
  try {
    // Callers drop the task that collect returns: the coroutine runs at once up to this await and
    // goes on by itself later. Both parameters are taken by value, so they live in the coroutine's
    // frame, and the shared list stays valid even when the test function has already returned.
    outcomes->append(QString::number(co_await task));
  } catch (const std::exception& error) {
    outcomes->append(QString::fromUtf8(error.what()));
  }
}

// Loading, value and error are independent of each other, so one text can hold all three, always
// in this order: "loading value=3 error=oops". The value is read only after hasValue(), because
// value() throws std::logic_error on a state without one.
QString describe(const AsyncValue<int>& value) {
  QString text = value.isLoading() ? QStringLiteral("loading") : QStringLiteral("settled");
  if (value.hasValue()) text += QStringLiteral(" value=%1").arg(value.value());
  if (value.hasError()) text += QStringLiteral(" error=") + describeError(value.error());
  return text;
}

// A notifier with state and methods, as features write them.
class CartNotifier : public Notifier<QStringList> {
 public:
  QStringList build() override { return {}; }
  // Builds a new list and passes it through setState, which is what tells the listeners; changing
  // a list in place would go unnoticed.
  void add(const QString& item) { setState(state() + QStringList{item}); }
  void clear() { setState({}); }
};

// An async notifier whose load and whose reload come from `loads`.
class TablesNotifier : public AsyncNotifier<int> {
 public:
  // The loads are borrowed, not owned, so they must outlive the notifier and a reload that is
  // still suspended.
  explicit TablesNotifier(ManualLoads<int>* loads) : loads_(loads) {}

  // The build and reload() draw from the same queue, so the order in which they call next()
  // decides which of them a later finish() settles.
  QCoro::Task<int> build() override { return loads_->next(); }

  QCoro::Task<> reload() {
    // The guard is taken before the first suspension, while the notifier surely exists. It lives
    // in the coroutine's frame, so it can still be asked after the await, when the notifier may be
    // gone and touching a member would be undefined behaviour.
    const auto self = guardOf(this);
    // The old value stays readable during the reload: "settled value=3" becomes "loading value=3".
    setState(state().asLoading());
    const int tables = co_await loads_->next();
    if (!self) co_return;
    setState(AsyncValue<int>::data(tables));
  }

 private:
  ManualLoads<int>* loads_;
};

}  // namespace

class AsyncProvidersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void asyncValueKeepsWhatCameBefore() {
    const auto oops = std::make_exception_ptr(std::runtime_error("oops"));
    const auto data = AsyncValue<int>::data(3);
    QCOMPARE(describe(AsyncValue<int>::loading()), QStringLiteral("loading"));
    QCOMPARE(describe(data), QStringLiteral("settled value=3"));
    QCOMPARE(describe(data.asLoading()), QStringLiteral("loading value=3"));
    // The new state decides whether it is loading and which error it has; the previous one only
    // lends its value. A failure laid over "loading value=3" is therefore settled, with value 3
    // and the error.
    const auto failedReload = AsyncValue<int>::failure(oops).copyWithPrevious(data.asLoading());
    QCOMPARE(describe(failedReload), QStringLiteral("settled value=3 error=oops"));
    QCOMPARE(describe(failedReload.asLoading()), QStringLiteral("loading value=3 error=oops"));
    const auto retrying = AsyncValue<int>::failure(oops).asLoading();
    QCOMPARE(describe(retrying), QStringLiteral("loading error=oops"));
    QVERIFY(AsyncValue<int>::data(3) == data);
    QVERIFY(!(AsyncValue<int>::data(4) == data));
    QVERIFY(!(data.asLoading() == data));
    // Both sides hold the same exception_ptr. Nothing here says that two separate errors with
    // equal texts compare equal.
    QVERIFY(AsyncValue<int>::failure(oops) == AsyncValue<int>::failure(oops));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, AsyncValue<int>::loading().value());
  }

  void aFutureProviderGoesFromLoadingToData() {
    // Declared before the container, and so destroyed after it: the provider's lambda refers to
    // the loads, and their destructor ends the unfinished ones once no container is left to react.
    // The other tests keep this order too.
    ManualLoads<int> loads;
    const FutureProvider<int> count{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    QStringList seen;
    // The last argument asks for a call with the current state at once, which gives the first
    // entry, "loading". Without it a listener hears only of later changes.
    auto subscription = container.listen(
        count, [&seen](const auto&, const AsyncValue<int>& next) { seen.append(describe(next)); }, true);
    loads.finish(12);
    QCOMPARE(seen, (QStringList{"loading", "settled value=12"}));
    QCOMPARE(container.read(count).value(), 12);
    QCOMPARE(loads.started(), 1);
  }

  void aRefreshKeepsTheValueVisibleAndAResetDiscardsIt() {
    ManualLoads<int> loads;
    const FutureProvider<int> orders{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    QStringList seen;
    auto subscription =
        container.listen(orders, [&seen](const auto&, const AsyncValue<int>& next) { seen.append(describe(next)); });
    loads.finish(1);
    container.refresh(orders);
    endTurn();
    QCOMPARE(describe(container.read(orders)), QStringLiteral("loading value=1"));
    loads.finish(2);
    container.invalidate(orders);
    endTurn();
    QCOMPARE(describe(container.read(orders)), QStringLiteral("loading"));
    loads.finish(3);
    // Refresh and invalidate differ in the second and fourth entries: the refresh carries value 1
    // along, the reset shows plain loading although value 2 had arrived.
    QCOMPARE(seen,
             (QStringList{"settled value=1", "loading value=1", "settled value=2", "loading", "settled value=3"}));
  }

  void aFailedReloadKeepsTheValueAndARetryKeepsTheError() {
    ManualLoads<int> loads;
    const FutureProvider<int> tables{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    auto subscription = container.listen(tables, [](const auto&, const auto&) {});
    loads.finish(5);
    container.refresh(tables);
    endTurn();
    // The failure has to be a final one. A retryable error would leave the state loading while a
    // new build is awaited, and the settled text below would not match.
    loads.fail("offline");
    QCOMPARE(describe(container.read(tables)), QStringLiteral("settled value=5 error=offline"));

    container.invalidate(tables);  // a reset: nothing of before stays
    endTurn();
    loads.fail("still offline");
    QCOMPARE(describe(container.read(tables)), QStringLiteral("settled error=still offline"));
    container.refresh(tables);  // "Retry"
    endTurn();
    QCOMPARE(describe(container.read(tables)), QStringLiteral("loading error=still offline"));
    loads.finish(6);
    QCOMPARE(describe(container.read(tables)), QStringLiteral("settled value=6"));
  }

  void aLoadThatEndsAfterItsBuildWasReplacedIsDropped() {
    ManualLoads<int> loads;
    const FutureProvider<int> staffData{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    auto subscription = container.listen(staffData, [](const auto&, const auto&) {});
    container.invalidate(staffData);  // the identity changed while the first load ran
    endTurn();
    // Two loads are unsettled now and finish() takes the oldest first, so 111 goes to the replaced
    // build and 222 to the current one.
    QCOMPARE(loads.started(), 2);
    loads.finish(111);  // the old identity's answer
    QCOMPARE(describe(container.read(staffData)), QStringLiteral("loading"));
    loads.finish(222);
    QCOMPARE(container.read(staffData).value(), 222);
  }

  void threeAwaitersShareOneLoadAndItsError() {
    ManualLoads<int> loads;
    const FutureProvider<int> shared{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    auto outcomes = std::make_shared<QStringList>();
    for (int i = 0; i < 3; ++i) collect(container.future(shared), outcomes);
    QCOMPARE(loads.started(), 1);
    loads.finish(9);
    QCOMPARE(*outcomes, (QStringList{"9", "9", "9"}));
    QCOMPARE(runTask(container.future(shared)), 9);  // at once, from the data it holds

    // No turn runs before fail(), which throws when no load is pending. The first future() call
    // after the refresh must therefore start the new load itself, and must not answer with the 9
    // still held.
    container.refresh(shared);
    outcomes->clear();
    for (int i = 0; i < 3; ++i) collect(container.future(shared), outcomes);
    loads.fail("no network");
    QCOMPARE(*outcomes, (QStringList{"no network", "no network", "no network"}));
    // An awaiter that comes after the failure gets the held error too, without another load.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(container.future(shared)));
  }

  void awaitingKeepsAnAutoDisposeProviderAliveAndItsDisposalFailsTheAwaiters() {
    ManualLoads<int> loads;
    const FutureProvider<int> detail{[&loads](Ref) { return loads.next(); }, {.autoDispose = true}};
    // Held by pointer so that the test can destroy the container while an awaiter is still
    // suspended.
    auto container = std::make_unique<ProviderContainer>();
    auto outcomes = std::make_shared<QStringList>();
    collect(container->future(detail), outcomes);
    endTurn();
    QVERIFY(container->exists(detail));  // the awaiter uses it
    container.reset();
    endTurn();
    QCOMPARE(outcomes->size(), 1);
    QVERIFY(outcomes->front().contains("disposed"));
  }

  void anAwaiterOfAnInvalidatedLoadGetsTheNextOne() {
    ManualLoads<int> loads;
    const FutureProvider<int> profile{[&loads](Ref) { return loads.next(); }};
    ProviderContainer container;
    auto outcomes = std::make_shared<QStringList>();
    collect(container.future(profile), outcomes);
    container.invalidate(profile);
    endTurn();  // the awaiter counts as watching: the rebuild runs
    QCOMPARE(loads.started(), 2);
    loads.finish(1);  // stale
    QVERIFY(outcomes->isEmpty());
    loads.finish(2);
    QCOMPARE(*outcomes, QStringList{"2"});
  }

  void aDependentKeepsItsValueThroughARefreshButNotThroughAReset() {
    ManualLoads<int> loads;
    const FutureProvider<int> source{[&loads](Ref) { return loads.next(); }};
    // Only hasValue() counts here, not whether the source is loading. With 4 loaded the result is
    // 8; a refresh leaves the source at "loading value=4", so it stays 8; a reset takes the value
    // away and gives -1 until 5 arrives and makes it 10.
    const FutureProvider<int> doubled{[&source](Ref ref) -> QCoro::Task<int> {
      const AsyncValue<int> value = ref.watch(source);
      return detail::readyTask(value.hasValue() ? value.value() * 2 : -1);
    }};
    ProviderContainer container;
    auto subscription = container.listen(doubled, [](const auto&, const auto&) {});
    loads.finish(4);
    endTurn();
    QCOMPARE(describe(container.read(doubled)), QStringLiteral("settled value=8"));
    container.refresh(source);
    endTurn();
    QCOMPARE(describe(container.read(doubled)), QStringLiteral("settled value=8"));
    loads.finish(6);
    endTurn();
    QCOMPARE(describe(container.read(doubled)), QStringLiteral("settled value=12"));
    container.invalidate(source);
    endTurn();
    QCOMPARE(describe(container.read(doubled)), QStringLiteral("settled value=-1"));
    loads.finish(5);
    endTurn();
    QCOMPARE(describe(container.read(doubled)), QStringLiteral("settled value=10"));
  }

  void aNotifierChangesItsStateThroughItsMethods() {
    const NotifierProvider<CartNotifier> cart{{.name = "cartProvider"}};
    ProviderContainer container;
    QStringList sizes;
    auto subscription = container.listen(
        cart, [&sizes](const auto&, const QStringList& next) { sizes.append(QString::number(next.size())); });
    container.notifier(cart).add("phở");
    container.notifier(cart).add("trà đá");
    QCOMPARE(container.read(cart), (QStringList{"phở", "trà đá"}));
    container.notifier(cart).clear();
    // Three changes, three calls: the empty list of the first build is not reported, since the
    // listener did not ask for the current state.
    QCOMPARE(sizes, (QStringList{"1", "2", "0"}));
  }

  void aReplacedNotifierIsNoLongerMountedAndCannotChangeTheState() {
    const NotifierProvider<CartNotifier> cart;
    ProviderContainer container;
    // This raw pointer is usable only until the turn ends, because a replaced notifier is
    // destroyed then. Every use of it has to stay above endTurn().
    CartNotifier* old = &container.notifier(cart);
    QPointer<CartNotifier> watch(old);
    const auto guard = guardOf(old);
    old->add("cà phê");
    container.invalidate(cart);  // a session reset
    QVERIFY(!old->mounted());
    // The guard goes false as soon as the notifier is replaced, although the object still exists;
    // the QPointer turns null only when it is destroyed.
    QVERIFY(!guard);
    old->add("bánh mì");  // ignored
    QCOMPARE(old->state(), QStringList{"cà phê"});
    QCOMPARE(container.read(cart), QStringList{});
    // Compared while both objects exist. After the old one's destruction its address could be used
    // again, and the check would prove nothing.
    QVERIFY(&container.notifier(cart) != old);
    endTurn();
    QVERIFY(watch.isNull());  // destroyed at the end of the turn
  }

  void anAsyncNotifierLoadsAndReloads() {
    ManualLoads<int> loads;
    // TablesNotifier has no default constructor, so the provider gets a factory, which is called
    // again for the rebuild after an invalidate.
    const AsyncNotifierProvider<TablesNotifier> tables{[&loads] { return std::make_unique<TablesNotifier>(&loads); }};
    ProviderContainer container;
    QStringList seen;
    auto subscription = container.listen(
        tables, [&seen](const auto&, const AsyncValue<int>& next) { seen.append(describe(next)); }, true);
    loads.finish(3);
    auto outcomes = std::make_shared<QStringList>();
    collect(container.future(tables), outcomes);
    QCOMPARE(*outcomes, QStringList{"3"});
    // The call runs up to the await inside reload(), so "loading value=3" is published before it
    // returns. finish(4) then resumes the coroutine directly, and the task is ready without a
    // turn.
    auto reload = container.notifier(tables).reload();
    loads.finish(4);
    QVERIFY(reload.isReady());
    QCOMPARE(seen, (QStringList{"loading", "settled value=3", "loading value=3", "settled value=4"}));
  }

  void aReloadOfAReplacedAsyncNotifierChangesNothing() {
    ManualLoads<int> loads;
    const AsyncNotifierProvider<TablesNotifier> tables{[&loads] { return std::make_unique<TablesNotifier>(&loads); }};
    ProviderContainer container;
    auto subscription = container.listen(tables, [](const auto&, const auto&) {});
    loads.finish(1);
    // The reload takes the second load and the rebuild takes the third, so finish(2) answers the
    // old notifier and finish(3) the new one.
    auto reload = container.notifier(tables).reload();
    container.invalidate(tables);
    endTurn();        // rebuilt with a new notifier; the old one is destroyed
    loads.finish(2);  // the old notifier's reload ends: its guard stops it
    QVERIFY(reload.isReady());
    loads.finish(3);
    QCOMPARE(describe(container.read(tables)), QStringLiteral("settled value=3"));
  }

  void anEventProviderDeliversEveryEvent() {
    // Filled when the provider is built, which listen() brings about; before that there is no sink
    // to send through.
    std::optional<EventSink<QString>> sink;
    const EventProvider<QString> events{[&sink](Ref, EventSink<QString> opened) { sink = opened; }};
    ProviderContainer container;
    QStringList seen;
    auto subscription =
        container.listen(events, [&seen](const auto&, const AsyncValue<QString>& next) { seen.append(next.value()); });
    QVERIFY(container.read(events).isLoading());
    sink->add("NEW_ORDER");
    // The same event twice in a row must arrive twice, even though the two states hold equal
    // values.
    sink->add("NEW_ORDER");
    sink->add("STAFF_CALL");
    QCOMPARE(seen, (QStringList{"NEW_ORDER", "NEW_ORDER", "STAFF_CALL"}));
    // No turn runs after this, so the variable still holds the ended build's sink; a rebuild would
    // put a new, open one in its place.
    container.invalidate(events);
    QVERIFY(!sink->isOpen());
    sink->add("late");  // the ended build's sink drops it
    QCOMPARE(seen.size(), 3);
  }

  void asyncFamiliesAreKeyedByValue() {
    ManualLoads<int> loads;
    // The lambda ignores the key, so the order of the listen() calls decides: "a" takes the first
    // load and gets 10, "b" takes the second and gets 20.
    const FutureProviderFamily<int, QString> orderTotal{[&loads](Ref, QString) { return loads.next(); }};
    ProviderContainer container;
    auto a = container.listen(orderTotal("a"), [](const auto&, const auto&) {});
    auto b = container.listen(orderTotal("b"), [](const auto&, const auto&) {});
    loads.finish(10);
    loads.finish(20);
    QCOMPARE(container.read(orderTotal("a")).value(), 10);
    QCOMPARE(container.read(orderTotal("b")).value(), 20);
    // Refreshing the family itself reloads both members in use, which brings the started loads
    // from 2 to 4.
    container.refresh(orderTotal);
    endTurn();
    QCOMPARE(loads.started(), 4);
    QCOMPARE(describe(container.read(orderTotal("b"))), QStringLiteral("loading value=20"));
  }
};
// A failed load is built again after 200 ms × 2^n, up to five times, loading with the last error
// meanwhile; programming errors, NotRetried errors and another provider's error are final.
class BuildRetryTest : public QObject {
  Q_OBJECT

  // Loads settled by hand, on a container whose retries run on virtual time.
  struct RetryRig {
    // Members are destroyed in reverse order: the container goes first, while the scheduler it
    // uses and the loads its provider refers to still exist.
    ManualLoads<int> loads;
    // The lambda captures this, so a copied rig would still load from the original. The tests bind
    // references to the members for that reason as well.
    const FutureProvider<int> tables{[this](Ref) { return loads.next(); }};
    VirtualScheduler scheduler;
    ProviderContainer container;
    RetryRig() { container.setScheduler(scheduler); }
  };

 private Q_SLOTS:
  void aFailedLoadIsBuiltAgainWithGrowingDelaysThenIsTheError() {
    RetryRig rig;
    auto& [loads, tables, scheduler, container] = rig;
    auto subscription = container.listen(tables, [](const auto&, const auto&) {});
    int builds = 1;
    for (const int delay : {200, 400, 800, 1600, 3200}) {
      loads.failRetryable("offline");
      QCOMPARE(describe(container.read(tables)), QStringLiteral("loading error=offline"));
      // One millisecond early nothing may start; the next one starts the build. In the first round
      // the count is 1 after 199 ms and 2 after 200 ms.
      scheduler.advance(std::chrono::milliseconds(delay - 1));
      QCOMPARE(loads.started(), builds);
      scheduler.advance(std::chrono::milliseconds(1));
      QCOMPARE(loads.started(), ++builds);
    }
    // The sixth failure: the first build and five retries are used up, so the error settles and no
    // timer is left.
    loads.failRetryable("offline");
    QCOMPARE(describe(container.read(tables)), QStringLiteral("settled error=offline"));
    QCOMPARE(scheduler.pendingTimers(), 0);

    container.refresh(tables);  // a build of its own counts from the start again
    endTurn();
    loads.failRetryable("offline");
    QCOMPARE(describe(container.read(tables)), QStringLiteral("loading error=offline"));
    QCOMPARE(scheduler.pendingTimers(), 1);
  }

  void aRetryThatSucceedsGivesTheDataToEveryAwaiter() {
    RetryRig rig;
    auto& [loads, tables, scheduler, container] = rig;
    auto outcomes = std::make_shared<QStringList>();
    collect(container.future(tables), outcomes);
    QStringList seen;
    auto subscription =
        container.listen(tables, [&seen](const auto&, const AsyncValue<int>& next) { seen.append(describe(next)); });
    loads.failRetryable("offline");
    scheduler.advance(std::chrono::milliseconds(200));
    loads.failRetryable("still offline");
    scheduler.advance(std::chrono::milliseconds(400));
    // A failure that will be retried is kept from the awaiters; they go on waiting across both
    // failed builds and get only the final 7.
    QVERIFY(outcomes->isEmpty());
    loads.finish(7);
    QCOMPARE(*outcomes, QStringList{"7"});
    // The start of a retry adds no entry, because the state already was loading with the last
    // error.
    QCOMPARE(seen, (QStringList{"loading error=offline", "loading error=still offline", "settled value=7"}));
  }

  void aRefreshedValueStaysVisibleWhileItRetries() {
    RetryRig rig;
    auto& [loads, tables, scheduler, container] = rig;
    auto subscription = container.listen(tables, [](const auto&, const auto&) {});
    loads.finish(5);
    container.refresh(tables);
    endTurn();
    loads.failRetryable("offline");
    QCOMPARE(describe(container.read(tables)), QStringLiteral("loading value=5 error=offline"));
    container.invalidate(tables);  // a reset meanwhile: the pending retry is dropped
    endTurn();
    // The first load, the refresh and the reset make three. Had the retry timer survived the
    // reset, the 200 ms below would start a fourth.
    QCOMPARE(loads.started(), 3);
    scheduler.advance(std::chrono::milliseconds(200));
    QCOMPARE(loads.started(), 3);
  }

  void someFailuresAreNotRetried_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a logic error") << "logic";
    QTest::newRow("a NotRetried error") << "final";
    QTest::newRow("another provider's error") << "dependency";
  }
  void someFailuresAreNotRetried() {
    QFETCH(QString, kind);
    int builds = 0;
    // A plain runtime_error would be retried if the load itself threw it; here it is final because
    // it comes from another provider.
    const Provider<int> broken{[](Ref) -> int { throw std::runtime_error("dependency broke"); }};
    const FutureProvider<int> tables{[&](Ref ref) -> QCoro::Task<int> {
      ++builds;
      // This lambda is no coroutine, so the two throws leave the build call directly, while the
      // error from readBroken arrives through the task it returns. Both ways must end in a settled
      // error.
      if (kind == QLatin1String("logic")) throw std::logic_error("bug");
      if (kind == QLatin1String("final")) throw FinalFailure("malformed");
      return readBroken(ref, &broken);
    }};
    VirtualScheduler scheduler;
    ProviderContainer container;
    container.setScheduler(scheduler);
    auto subscription = container.listen(tables, [](const auto&, const auto&) {});
    endTurn();
    const AsyncValue<int> state = container.read(tables);
    QVERIFY(state.isSettled());
    QVERIFY(state.hasError());
    QCOMPARE(scheduler.pendingTimers(), 0);
    // Longer than all five delays together (200 + 400 + 800 + 1600 + 3200 = 6200 ms), so a retry
    // planned by mistake would show up in the count.
    scheduler.advance(std::chrono::seconds(10));
    QCOMPARE(builds, 1);
  }

 private:
  static QCoro::Task<int> readBroken(Ref ref, const Provider<int>* broken) { co_return ref.watch(*broken); }
};

CORVEL_TEST(AsyncProvidersTest);
CORVEL_TEST(BuildRetryTest);

#include "tst_async_providers.moc"
