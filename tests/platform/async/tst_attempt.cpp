/*
 * Checks that attempt() turns the end of a task into an outcome object: it holds the value when
 * the task returns and the exception when the task throws. Each row builds a coroutine that waits
 * on a Completer, hands it to attempt(), completes the gate and then runs the task to its end. An
 * int task and a void task go through the same three endings, and kindOf() reduces the held
 * exception to a word that the rows can compare.
 */
#include "platform/async/attempt.h"
#include "platform/async/completer.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

using namespace corvel::platform;
using corvel::test::runTask;

namespace attempt_cases {

enum class Ending { value, httpError, otherError };

// The gate comes in by value, so the coroutine frame keeps its own Completer across the
// suspension. The test completes its own copy, which works because copies share one state.
QCoro::Task<int> endAfterWait(Completer<int> gate, Ending ending) {
  const int value = co_await gate.wait();
  if (ending == Ending::httpError) throw http::HttpError(http::HttpErrorType::badReply, {}, QStringLiteral("409"));
  if (ending == Ending::otherError) throw std::runtime_error("state");
  co_return value;
}

QCoro::Task<> endVoid(Completer<int> gate, Ending ending) { (void)co_await endAfterWait(std::move(gate), ending); }

// What the failure holds: "http", "runtime" or "none".
QString kindOf(const std::exception_ptr& failure) {
  // Rethrowing a null exception_ptr is undefined, so success is answered before the try.
  if (!failure) return QStringLiteral("none");
  try {
    std::rethrow_exception(failure);
  } catch (const http::HttpError&) {
    return QStringLiteral("http");
  } catch (const std::runtime_error&) {
    return QStringLiteral("runtime");
  } catch (...) {
    return QStringLiteral("other");
  }
}

}  // namespace attempt_cases

class AttemptTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void holdsTheValueOrTheFailure_data() {
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("kind");
    QTest::newRow("value") << int(attempt_cases::Ending::value) << QStringLiteral("none");
    QTest::newRow("http error") << int(attempt_cases::Ending::httpError) << QStringLiteral("http");
    QTest::newRow("other exception") << int(attempt_cases::Ending::otherError) << QStringLiteral("runtime");
  }
  // The task ends after a suspension, so the failure crosses the awaiting frame as it does for a
  // request; a void task gives the same failure.
  void holdsTheValueOrTheFailure() {
    QFETCH(int, ending);
    QFETCH(QString, kind);
    const auto how = attempt_cases::Ending(ending);
    Completer<int> gate;
    QCoro::Task<Attempted<int>> running = attempt(attempt_cases::endAfterWait(gate, how));
    gate.setValue(7);
    const Attempted<int> outcome = runTask(std::move(running));
    QCOMPARE(attempt_cases::kindOf(outcome.failure()), kind);
    QCOMPARE(bool(outcome), kind == QLatin1String("none"));
    // The fallback -1 differs from the 7 put through the gate, so the two cannot be confused.
    QCOMPARE(outcome.valueOr(-1), kind == QLatin1String("none") ? 7 : -1);

    Completer<int> voidGate;
    QCoro::Task<Attempted<void>> voidRunning = attempt(attempt_cases::endVoid(voidGate, how));
    voidGate.setValue(7);
    const Attempted<void> voidOutcome = runTask(std::move(voidRunning));
    QCOMPARE(attempt_cases::kindOf(voidOutcome.failure()), kind);
    QCOMPARE(bool(voidOutcome), kind == QLatin1String("none"));
  }
};

CORVEL_TEST(AttemptTest);

#include "tst_attempt.moc"
