/*
 * Checks the coroutine, timer and clock helpers, mostly without real waiting. Completers act as
 * gates that a test opens by hand, and a virtual scheduler moves time only when told to, so
 * results can be compared on the very next line. Small coroutines write values, error texts or
 * times into shared lists, which outlive the calls that started them. Errors that no awaiter
 * receives are read from a log installed as the uncaught-error handler. Only the system scheduler
 * and microtask tests need the Qt event loop to turn.
 */
#include "platform/async/clock.h"
#include "platform/async/completer.h"
#include "platform/async/guard.h"
#include "platform/async/microtask.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_task.h"
#include "platform/async/spawn.h"
#include "platform/async/time_limit.h"
#include "platform/async/uncaught_error.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace corvel::platform;
using namespace std::chrono_literals;
using corvel::test::runTask;

namespace {

using Outcomes = std::shared_ptr<QStringList>;

// Turns either ending of a task into one text entry, so values and errors can be compared in a
// single list. Callers drop the returned task; the coroutine runs on, and its own copy of the
// shared pointer keeps the list alive.
template <typename T>
QCoro::Task<> collect(QCoro::Task<T> task, Outcomes outcomes) {
  try {
    outcomes->append(QString::number(co_await task));
  } catch (const std::exception& error) {
    outcomes->append(QString::fromUtf8(error.what()));
  }
}

// Takes the completer by value: copies share one state, so settling the test's gate resumes this
// coroutine.
QCoro::Task<int> awaitGate(Completer<int> gate) { co_return co_await gate.wait(); }

// The unreachable co_return makes this a coroutine, so the exception is stored in the task and
// does not escape from the call itself.
QCoro::Task<int> failNow(const char* message) {
  throw std::runtime_error(message);
  co_return 0;
}

// Counts before the first suspension, so a start is visible as soon as the coroutine is called.
QCoro::Task<int> countedAwait(Completer<int> gate, std::shared_ptr<int> starts) {
  ++*starts;
  co_return co_await gate.wait();
}

// Retries after 1, 2, 4 … s (at most `tries` waits), noting the virtual time of each try.
QCoro::Task<> backOff(VirtualScheduler& scheduler, int tries, std::shared_ptr<QList<qint64>> times) {
  auto delay = 1000ms;
  for (int i = 0; i < tries; ++i) {
    co_await scheduler.sleepFor(delay);
    times->append(scheduler.elapsed().count());
    delay *= 2;
  }
}

// The guard has to be taken before the wait, while the pointer is still valid. If the object has
// gone by the time the gate opens, ensure() ends the coroutine there and out stays empty.
QCoro::Task<> awaitThenTouch(Completer<int> gate, QObject* object, std::shared_ptr<QString> out) {
  const auto self = guardOf(object);
  co_await gate.wait();
  self.ensure()->setObjectName(QStringLiteral("touched"));
  *out = QStringLiteral("touched");
}

// Records what reaches the uncaught-error handler.
class ErrorLog {
 public:
  // The handler captures this, so the log must stay in place until the destructor puts the
  // previous handler back. Tags bring their own trailing space, which gives entries such as
  // "[auth] boom".
  ErrorLog() {
    previous_ = setUncaughtErrorHandler(
        [this](const QString& tag, std::exception_ptr error) { entries.append(tag + describeError(error)); });
  }
  ~ErrorLog() { setUncaughtErrorHandler(previous_); }
  QStringList entries;

 private:
  UncaughtErrorHandler previous_;
};

// Awaits the task as an rvalue, so the list may be moved out of it. An awaiter handed an already
// emptied list would add "" in place of "pho+bun".
QCoro::Task<> collectJoined(QCoro::Task<QStringList> task, std::shared_ptr<QStringList> outcomes) {
  QStringList value = co_await std::move(task);
  outcomes->append(value.join(QLatin1Char('+')));
}

}  // namespace

class AsyncToolkitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aSharedTaskGivesThreeAwaitersTheSameValue() {
    Completer<int> gate;
    SharedTask<int> shared(awaitGate(gate));
    auto outcomes = std::make_shared<QStringList>();
    for (int i = 0; i < 3; ++i) collect(shared.wait(), outcomes);
    QVERIFY(!shared.isFinished());
    gate.setValue(7);
    // No event loop runs in between: setValue() resumes the three waiters before it returns.
    QCOMPARE(*outcomes, (QStringList{"7", "7", "7"}));
    QVERIFY(shared.isFinished());
    QCOMPARE(runTask(shared.wait()), 7);  // memoised
  }

  // A value that a move would empty: each awaiter has its own whole copy.
  void everyAwaiterOfACompleterGetsTheWholeValue() {
    Completer<QStringList> gate;
    auto outcomes = std::make_shared<QStringList>();
    for (int i = 0; i < 3; ++i) spawn(collectJoined(gate.wait(), outcomes), QStringLiteral("[test] "));
    gate.setValue(QStringList{"pho", "bun"});
    QCOMPARE(*outcomes, (QStringList{"pho+bun", "pho+bun", "pho+bun"}));
    // Waiting after the value was set works too, and the earlier awaiters have not used it up.
    QCOMPARE(runTask(gate.wait()), (QStringList{"pho", "bun"}));
  }

  void aSharedTaskGivesThreeAwaitersTheSameError() {
    Completer<int> gate;
    SharedTask<int> shared(awaitGate(gate));
    auto outcomes = std::make_shared<QStringList>();
    for (int i = 0; i < 3; ++i) collect(shared.wait(), outcomes);
    gate.setError(std::make_exception_ptr(std::runtime_error("refresh rejected")));
    QCOMPARE(*outcomes, (QStringList{"refresh rejected", "refresh rejected", "refresh rejected"}));
    // The error is kept like a value, so a wait that comes after the failure throws it again.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(shared.wait()));
    SharedTask<int> failedAtOnce(failNow("at once"));
    QVERIFY(failedAtOnce.isFinished());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(failedAtOnce.wait()));
    // A default-constructed SharedTask has no task to wait for, and wait() answers with a
    // logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, SharedTask<int>().wait());
  }

  void singleFlightJoinsTheRunInFlightAndStartsAnewAfterIt() {
    auto starts = std::make_shared<int>(0);
    Completer<int> first;
    SingleFlight<int> refresh;
    auto outcomes = std::make_shared<QStringList>();
    collect(refresh.run([&] { return countedAwait(first, starts); }), outcomes);
    // Joins the first run: its factory is not called, which is why starts stays at 1 while both
    // callers receive the value.
    collect(refresh.run([&] { return countedAwait(first, starts); }), outcomes);
    QCOMPARE(*starts, 1);
    QVERIFY(refresh.inFlight());
    first.setValue(1);
    QCOMPARE(*outcomes, (QStringList{"1", "1"}));
    QVERIFY(!refresh.inFlight());
    // The earlier result is not reused once its run has ended, so this call invokes its factory
    // and waits on a new gate.
    Completer<int> second;
    collect(refresh.run([&] { return countedAwait(second, starts); }), outcomes);
    QCOMPARE(*starts, 2);
    second.setValue(2);
    QCOMPARE(outcomes->last(), QStringLiteral("2"));
  }

  void spawnCatchesAndReportsWhatATaskThrows() {
    ErrorLog log;
    Completer<int> gate;
    spawn(awaitGate(gate), QStringLiteral("[ws] "));
    spawn(failNow("boom"), QStringLiteral("[auth] "));
    // The second task fails at once while the first still waits on its gate, so the log follows
    // the order of failure, not of spawning.
    QCOMPARE(log.entries, QStringList{"[auth] boom"});
    gate.setError(std::make_exception_ptr(std::runtime_error("later")));
    QCOMPARE(log.entries, (QStringList{"[auth] boom", "[ws] later"}));
  }

  void theGuardNoticesADestroyedObjectAndSpawnLetsThatPass() {
    ErrorLog log;
    auto object = std::make_unique<QObject>();
    Completer<int> gate;
    auto out = std::make_shared<QString>();
    spawn(awaitThenTouch(gate, object.get(), out), QStringLiteral("[view] "));
    const Guard<QObject> guard = guardOf(object.get());
    QVERIFY(guard);
    // Destroys the object while the spawned coroutine is suspended; the gate opens only
    // afterwards.
    object.reset();
    QVERIFY(!guard);
    QCOMPARE(guard.get(), nullptr);
    gate.setValue(1);
    QVERIFY(out->isEmpty());
    // A coroutine stopped by its guard is an expected ending, so spawn reports nothing for it.
    QVERIFY(log.entries.isEmpty());
  }

  void aTimeLimitGivesTheResultWhenItComesInTime() {
    VirtualScheduler scheduler;
    Completer<int> gate;
    auto outcomes = std::make_shared<QStringList>();
    collect(withTimeLimit(awaitGate(gate), 8000ms, scheduler), outcomes);
    // One millisecond short of the limit, so the value still wins.
    scheduler.advance(7999ms);
    gate.setValue(5);
    QCOMPARE(*outcomes, QStringList{"5"});
    QCOMPARE(scheduler.pendingTimers(), 0);  // the limit's timer is gone
  }

  void aTimeLimitLeavesTheTaskRunningAndReportsItsLateFailure() {
    ErrorLog log;
    VirtualScheduler scheduler;
    Completer<int> late;
    Completer<int> lateFailure;
    auto outcomes = std::make_shared<QStringList>();
    collect(withTimeLimit(awaitGate(late), 8000ms, scheduler), outcomes);
    // The tag passed here marks a failure that arrives after the limit, when the caller has
    // already had its answer.
    collect(withTimeLimit(awaitGate(lateFailure), 8000ms, scheduler, QStringLiteral("[auth] ")), outcomes);
    scheduler.advance(8000ms);
    QCOMPARE(*outcomes, (QStringList{"no result within 8000 ms", "no result within 8000 ms"}));
    QCOMPARE(late.waiting(), 1);  // still awaited: the work goes on
    late.setValue(9);             // dropped
    lateFailure.setError(std::make_exception_ptr(std::runtime_error("503")));
    // The late endings add nothing for the callers: the value 9 vanishes, and the 503 goes to the
    // log alone.
    QCOMPARE(outcomes->size(), 2);
    QCOMPARE(log.entries, QStringList{"[auth] 503"});
  }

  void virtualTimeFiresDueTimersInOrder() {
    VirtualScheduler scheduler(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    QStringList fired;
    auto poll =
        scheduler.periodic(30s, [&] { fired.append(QStringLiteral("poll@%1").arg(scheduler.elapsed().count())); });
    // Falls due at 60000 ms together with the second poll. The poll, created first, fires first,
    // and the chained timer follows 5 s later at 65000.
    auto once = scheduler.singleShot(60s, [&] {
      fired.append(QStringLiteral("once@%1").arg(scheduler.elapsed().count()));
      // A timer set by a callback fires in the same advance when it falls due before its end.
      auto chained = std::make_shared<TimerHandle>();
      *chained = scheduler.singleShot(5s, [&fired, &scheduler, chained] {
        fired.append(QStringLiteral("chained@%1").arg(scheduler.elapsed().count()));
      });
    });
    auto cancelled = scheduler.singleShot(10s, [&] { fired.append("cancelled"); });
    cancelled.cancel();
    {
      auto dropped = scheduler.singleShot(1s, [&] { fired.append("dropped"); });
    }
    scheduler.advance(90s);
    QCOMPARE(fired, (QStringList{"poll@30000", "poll@60000", "once@60000", "chained@65000", "poll@90000"}));
    QCOMPARE(scheduler.now(), QDateTime(QDate(2025, 3, 1), QTime(9, 1, 30)));
    QVERIFY(!once.isActive());
    QVERIFY(poll.isActive());
    poll.cancel();
    QCOMPARE(scheduler.pendingTimers(), 0);
    scheduler.advance(14 * 24h);  // a cache age of 14 days passes at once
    QCOMPARE(scheduler.elapsed(), 90s + 14 * 24h);
  }

  void sleepForRunsABackOffInVirtualTime() {
    VirtualScheduler scheduler;
    auto times = std::make_shared<QList<qint64>>();
    // Runs up to its first sleep right away. The waits of 1, 2, 4 and 8 s add up to 1000, 3000,
    // 7000 and 15000 ms.
    auto task = backOff(scheduler, 4, times);
    scheduler.advance(999ms);
    QVERIFY(times->isEmpty());
    // One advance carries the coroutine through all four waits. Each new sleep counts from the
    // moment the last one fell due, not from the end of the advance, or the later times would be
    // wrong.
    scheduler.advance(20s);
    QCOMPARE(*times, (QList<qint64>{1000, 3000, 7000, 15000}));
    QVERIFY(task.isReady());
  }

  // A wait on behalf of an object ends with it, once: when its time comes, when the object goes
  // first (the timer stops with it), at once when it is already gone.
  void aWaitOnBehalfOfAnObjectEndsWithIt_data() {
    QTest::addColumn<bool>("goesFirst");
    QTest::addColumn<bool>("goneBefore");
    QTest::newRow("the time comes first") << false << false;
    QTest::newRow("the object goes first") << true << false;
    QTest::newRow("the object is gone") << false << true;
  }
  void aWaitOnBehalfOfAnObjectEndsWithIt() {
    QFETCH(bool, goesFirst);
    QFETCH(bool, goneBefore);
    VirtualScheduler scheduler;
    auto watched = std::make_unique<QObject>();
    auto ends = std::make_shared<int>(0);
    // Has no captures: what the coroutine needs after its wait is passed as parameters, which are
    // kept in its own frame.
    auto wait = [](VirtualScheduler& scheduler, const QObject* watched, std::shared_ptr<int> ends) -> QCoro::Task<> {
      co_await scheduler.sleepFor(300ms, watched);
      ++*ends;
    };
    // A null pointer plays the object that is already gone; the wait then ends inside this call
    // and sets no timer.
    auto task = wait(scheduler, goneBefore ? nullptr : watched.get(), ends);
    if (goneBefore) {
      QCOMPARE(*ends, 1);
      QCOMPARE(scheduler.pendingTimers(), 0);
      return;
    }
    QCOMPARE(*ends, 0);
    QCOMPARE(scheduler.pendingTimers(), 1);
    if (goesFirst) {
      watched.reset();
      QCOMPARE(*ends, 1);
      QCOMPARE(scheduler.pendingTimers(), 0);
      // Passes the 300 ms mark to show that the stopped timer does not end the wait a second time.
      scheduler.advance(1s);
    } else {
      scheduler.advance(299ms);
      QCOMPARE(*ends, 0);
      scheduler.advance(1ms);
      QCOMPARE(*ends, 1);
      watched.reset();  // no second end
    }
    QCOMPARE(*ends, 1);
    QVERIFY(task.isReady());
  }

  // Uses real time, so it polls with generous conditions and does not expect exact tick counts.
  void theSystemSchedulerRunsOnQtTimers() {
    Scheduler& scheduler = systemScheduler();
    int ticks = 0;
    bool fired = false;
    auto once = scheduler.singleShot(1ms, [&] { fired = true; });
    auto ticking = scheduler.periodic(1ms, [&] { ++ticks; });
    QTRY_VERIFY(fired);
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(!once.isActive());
    ticking.cancel();
    const int stoppedAt = ticks;
    // Turns the event loop for 5 ms, time enough for a 1 ms timer to tick again had cancel() not
    // stopped it.
    runTask(scheduler.sleepFor(5ms));
    QCOMPARE(ticks, stoppedAt);
  }

  // The exception must not come out of advance(); it is caught around the callback and reported
  // under the "[timer] " tag.
  void aThrowingTimerCallbackIsReported() {
    ErrorLog log;
    VirtualScheduler scheduler;
    auto timer = scheduler.singleShot(1ms, [] { throw std::runtime_error("tick failed"); });
    scheduler.advance(1ms);
    QCOMPARE(log.entries, QStringList{"[timer] tick failed"});
  }

  void microtasksRunAfterTheCurrentEventInOrder() {
    ErrorLog log;
    QStringList ran;
    scheduleMicrotask([&] { ran.append("first"); });
    // A microtask that throws is reported and does not keep the ones queued behind it from
    // running.
    scheduleMicrotask([&] { throw std::runtime_error("bad microtask"); });
    auto context = std::make_unique<QObject>();
    scheduleMicrotask([&] { ran.append("dropped"); }, context.get());
    scheduleMicrotask([&] { ran.append("second"); });
    // The context goes before its microtask has had its turn, so that one is dropped without a
    // report.
    context.reset();
    QVERIFY(ran.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(ran, (QStringList{"first", "second"}));
    QCOMPARE(log.entries, QStringList{"[microtask] bad microtask"});
  }

  void theAppClockCanBeReplaced() {
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(appClock() >= before);
    ManualClock manual(QDateTime(QDate(2025, 1, 1), QTime(23, 59)));
    {
      // Replacements nest: the virtual scheduler below takes over from the manual clock, and
      // leaving the block undoes both in reverse order. Each clock is declared before the scope
      // that installs it, so it outlives its use.
      ScopedAppClock scoped(manual);
      QCOMPARE(appClock(), QDateTime(QDate(2025, 1, 1), QTime(23, 59)));
      // Two minutes from 23:59 cross midnight, so the date has to move as well: 00:01 on the next
      // day.
      manual.advance(2min);
      QCOMPARE(appClock(), QDateTime(QDate(2025, 1, 2), QTime(0, 1)));
      VirtualScheduler scheduler(QDateTime(QDate(2025, 5, 5), QTime(7, 0)));
      ScopedAppClock virtualTime(scheduler);
      scheduler.advance(1h);
      QCOMPARE(appClock(), QDateTime(QDate(2025, 5, 5), QTime(8, 0)));
    }
    QVERIFY(appClock() >= before);
    QVERIFY(systemClock().now() >= before);
  }
};
CORVEL_TEST(AsyncToolkitTest);

#include "tst_async_toolkit.moc"
