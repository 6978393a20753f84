/*
 * Follows errors through two process-wide hooks, the Qt message handler and the handler of
 * uncaught async errors. Recording handlers are installed first and installErrorHandlers after
 * them, so the recorders see what the app's handlers pass down. Errors that reach the async hook
 * also have to leave a log line with their type and without their text. The remaining tests cover
 * the naming of error types and the desktop, where no crash reporting is available.
 */
#include "app/core/error_hooks/crash_reporter.h"
#include "app/core/error_hooks/error_handlers.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/error_hooks/firebase_ready.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/storage/secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QMutex>
#include <QTest>
#include <stdexcept>

using namespace corvel;

namespace corvel_test {

// Its text must not show up in the log; the expected line holds the type name only. The type sits
// in a named namespace because a compiler-made label for an unnamed one would end up in that name.
struct ProbeError : std::runtime_error {
  ProbeError() : std::runtime_error("secret-123 typed by the user") {}
};

}  // namespace corvel_test

namespace {

// The handler that was installed before the app's: it records what reaches it and passes it on.
QMutex recordedMutex;
QStringList recordedMessages;
QtMessageHandler handlerBeforeEarlier = nullptr;

void earlierMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  {
    // Qt may call a message handler from any thread. The lock ends with this block, before the
    // next handler runs, because QMutex is not recursive and a message logged further down would
    // otherwise deadlock here.
    QMutexLocker lock(&recordedMutex);
    recordedMessages << message;
  }
  if (handlerBeforeEarlier) handlerBeforeEarlier(type, context, message);
}

// What reached the earlier handler of unawaited errors. Global: the chain keeps the handler for good.
QList<std::pair<QString, std::exception_ptr>> seenByEarlier;
bool earlierThrows = false;

void earlierAsyncHandler(const QString& tag, std::exception_ptr error) {
  seenByEarlier << std::pair(tag, error);
  // Thrown after the append, so the call is on record even when this handler fails.
  if (earlierThrows) throw std::logic_error("the earlier handler failed");
}

QCoro::Task<void> failingTask() {
  throw std::out_of_range("index 3 of the user's list");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // call itself instead of being held by the task.
  co_return;
}

// Empties the whole record, including the messages that do not match, so each check starts afresh.
QStringList takeMessages(const QString& containing) {
  QMutexLocker lock(&recordedMutex);
  QStringList matching = recordedMessages.filter(containing);
  recordedMessages.clear();
  return matching;
}

}  // namespace

Q_DECLARE_METATYPE(std::exception_ptr)

class ErrorHandlersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The hooks are process-wide and installed once, so one function follows them from start to end.
  void bothHooksKeepTheEarlierHandlers() {
    handlerBeforeEarlier = qInstallMessageHandler(&earlierMessageHandler);
    platform::setUncaughtErrorHandler(&earlierAsyncHandler);
    installErrorHandlers();
    installErrorHandlers();  // a second call chains nothing more
    takeMessages("");

    qWarning("framework warning %d", 7);
    QCOMPARE(takeMessages("framework warning"), QStringList{"framework warning 7"});

    const std::exception_ptr probe = std::make_exception_ptr(corvel_test::ProbeError());
    platform::reportUncaughtError(QStringLiteral("[ws] "), probe);
    QCOMPARE(seenByEarlier.size(), 1);
    QCOMPARE(seenByEarlier.last().first, QStringLiteral("[ws] "));
    // Equal exception_ptr values refer to the same exception object, so the error was handed on
    // and not rebuilt.
    QCOMPARE(seenByEarlier.last().second, probe);
    QCOMPARE(takeMessages("[bao-loi]"), QStringList{"[bao-loi] lỗi bất đồng bộ không ai bắt: corvel_test::ProbeError"});

    // A task nobody awaits ends in the same place, and a failing earlier handler stops nothing.
    earlierThrows = true;
    // No event loop runs before the checks, so the task has to fail and be reported within this
    // call.
    platform::spawn(failingTask(), QStringLiteral("[test] "));
    QCOMPARE(seenByEarlier.size(), 2);
    QCOMPARE(seenByEarlier.last().first, QStringLiteral("[test] "));
    QCOMPARE(takeMessages("[bao-loi]"), QStringList{"[bao-loi] lỗi bất đồng bộ không ai bắt: std::out_of_range"});
    earlierThrows = false;
  }

  void errorTypesAreNamedWithoutTheirText_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("name");
    QTest::newRow("null") << std::exception_ptr() << "null";
    QTest::newRow("standard") << std::make_exception_ptr(std::runtime_error("x")) << "std::runtime_error";
    QTest::newRow("store") << std::make_exception_ptr(
                                  platform::SecureStoreUnavailable(platform::SecureStoreOperation::read, "k", "locked"))
                           << "corvel::platform::SecureStoreUnavailable";
    QTest::newRow("not an exception class") << std::make_exception_ptr(QStringLiteral("text")) << "QString";
  }
  void errorTypesAreNamedWithoutTheirText() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, name);
    QCOMPARE(errorTypeName(error), name);
  }

  void noCrashBackEndOnTheDesktop() {
    QCoro::Task<bool> ready = firebaseReady();
    // The answer has to be there at once, without waiting for anything.
    QVERIFY(ready.isReady());
    QCOMPARE(test::runTask(std::move(ready)), false);
    QVERIFY(!crashReportingAvailable());
    bindCrashReportUser(QStringLiteral("staff-1"));
    clearCrashReportUser();
  }
};

CORVEL_TEST(ErrorHandlersTest);
#include "tst_error_handlers.moc"
