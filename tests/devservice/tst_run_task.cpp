/*
 * Checks that runTask waits for a coroutine and passes on its result or exception, and that it
 * throws TaskTimeout when the task outlasts the given time.
 */
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QCoroTimer>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;
using corvel::test::runTask;

namespace {

// The sleep suspends the task, so runTask has to wait for it.
QCoro::Task<int> answerLater(int value) {
  co_await QCoro::sleepFor(1ms);
  co_return value;
}

QCoro::Task<int> failLater() {
  co_await QCoro::sleepFor(1ms);
  throw std::runtime_error("boom");
}

QCoro::Task<> finishAfter(std::chrono::milliseconds wait, std::shared_ptr<bool> finished) {
  co_await QCoro::sleepFor(wait);
  *finished = true;
}

}  // namespace

class RunTaskTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void returnsTheResultOrRethrows() {
    QCOMPARE(runTask(answerLater(7)), 7);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(failLater()));
  }

  void givesUpAfterTheTimeOut() {
    // Shared with the task, which still writes to it after runTask has given up.
    auto finished = std::make_shared<bool>(false);
    QVERIFY_THROWS_EXCEPTION(corvel::test::TaskTimeout, runTask(finishAfter(100ms, finished), 1ms));
    QVERIFY(!*finished);
    QTRY_VERIFY(*finished);  // let the task end so that its frame is freed
  }
};
CORVEL_TEST(RunTaskTest);

#include "tst_run_task.moc"
