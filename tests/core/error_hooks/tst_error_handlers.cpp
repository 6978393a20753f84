#include "app/core/error_hooks/crash_reporter.h"
#include "app/core/error_hooks/error_handlers.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/error_hooks/firebase_ready.h"
#include "platform/storage/secure_store.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QMutex>
#include <QTest>
#include <stdexcept>

using namespace corvel;

namespace corvel_test {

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
    QMutexLocker lock(&recordedMutex);
    recordedMessages << message;
  }
  if (handlerBeforeEarlier) handlerBeforeEarlier(type, context, message);
}

// What reached the earlier handler of unawaited errors. Global: the chain keeps the handler for good.
QList<std::exception_ptr> seenByEarlier;
bool earlierThrows = false;

bool earlierAsyncHandler(const std::exception_ptr& error) {
  seenByEarlier << error;
  if (earlierThrows) throw std::logic_error("the earlier handler failed");
  return false;
}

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
    exchangeUncaughtAsyncErrorHandler(&earlierAsyncHandler);
    const std::exception_ptr probe = std::make_exception_ptr(corvel_test::ProbeError());
    QVERIFY(!reportUncaughtAsyncError(probe));  // before installation only the earlier handler runs
    QCOMPARE(seenByEarlier.size(), 1);
    takeMessages("");

    installErrorHandlers();
    installErrorHandlers();  // a second call chains nothing more

    qWarning("framework warning %d", 7);
    QCOMPARE(takeMessages("framework warning"), QStringList{"framework warning 7"});

    QVERIFY(reportUncaughtAsyncError(probe));  // handled, although the earlier handler said no
    QCOMPARE(seenByEarlier.size(), 2);
    QCOMPARE(seenByEarlier.last(), probe);
    const QStringList logged = takeMessages("[bao-loi]");
    QCOMPARE(logged, QStringList{"[bao-loi] lỗi bất đồng bộ không ai bắt: corvel_test::ProbeError"});

    earlierThrows = true;
    QVERIFY(reportUncaughtAsyncError(std::make_exception_ptr(42)));
    QCOMPARE(seenByEarlier.size(), 3);
    QCOMPARE(takeMessages("[bao-loi]"), QStringList{"[bao-loi] lỗi bất đồng bộ không ai bắt: int"});
    earlierThrows = false;
  }

  void errorTypesAreNamedWithoutTheirText_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("name");
    QTest::newRow("null") << std::exception_ptr() << "null";
    QTest::newRow("standard") << std::make_exception_ptr(std::runtime_error("x")) << "std::runtime_error";
    QTest::newRow("store") << std::make_exception_ptr(platform::SecureStoreUnavailable(
                                  platform::SecureStoreOperation::read, "k", "locked"))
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
    QVERIFY(ready.isReady());
    QCOMPARE(test::runTask(std::move(ready)), false);
    QVERIFY(!crashReportingAvailable());
    bindCrashReportUser(QStringLiteral("staff-1"));
    clearCrashReportUser();
  }
};

CORVEL_TEST(ErrorHandlersTest);
#include "tst_error_handlers.moc"
