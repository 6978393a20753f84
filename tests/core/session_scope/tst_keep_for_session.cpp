/*
 * Checks that auto-disposed providers which call keepForSession outlive their last use until
 * closeSessionKeepAlives lets them go, and that nothing is kept while signed out. Both providers
 * register themselves during their own build, and the shared counter `loads` tells a new build
 * from a kept value. The entry is recorded in a later microtask, so the tests wait with QTRY or
 * settle() before they rely on the registry.
 */
#include "app/core/session_scope/keep_for_session.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::runTask;

namespace {

inline const platform::StateProvider<bool> signedInProvider{[](platform::Ref) { return true; },
                                                            {.name = QStringLiteral("signedInProvider")}};

int loads = 0;
// Declared ahead because the provider needs the function and the function's body names the
// provider.
QCoro::Task<int> loadPayslips(platform::Ref ref);
inline const platform::FutureProvider<int> payslipsProvider{
    loadPayslips, {.name = QStringLiteral("payslipsProvider"), .autoDispose = true}};
QCoro::Task<int> loadPayslips(platform::Ref ref) {
  keepForSession(ref, payslipsProvider);
  // The value is the number of the build, so a test that reads 1 again knows that nothing was
  // loaded anew.
  co_return ++loads;
}

QCoro::Task<QString> loadOrder(platform::Ref ref, QString id);
inline const platform::FutureProviderFamily<QString, QString> orderDetailProvider{
    loadOrder, {.name = QStringLiteral("orderDetailProvider"), .autoDispose = true}};
QCoro::Task<QString> loadOrder(platform::Ref ref, QString id) {
  // The key includes the id, so each member of the family gets its own entry.
  keepForSession(ref, orderDetailProvider(id));
  ++loads;
  co_return id;
}

// Used before checks that something has not changed, where QTRY would pass at once without giving
// late work time to run.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

class KeepForSessionTest : public QObject {
  Q_OBJECT

  std::unique_ptr<platform::ProviderContainer> container;
  std::shared_ptr<SessionKeepAliveRegistry> registry;

 private Q_SLOTS:
  void init() {
    loads = 0;
    container = std::make_unique<platform::ProviderContainer>(std::vector<platform::Override>{
        sessionSignedInProvider.overrideWith([](platform::Ref ref) { return ref.watch(signedInProvider); })});
    registry = container->read(sessionKeepAliveRegistryProvider);
  }
  void cleanup() {
    registry.reset();
    container.reset();
  }

  void keptUntilTheSessionCloses() {
    QCOMPARE(runTask(container->future(payslipsProvider)), 1);
    QTRY_COMPARE(registry->size(), 1);
    settle();
    QVERIFY(container->exists(payslipsProvider));
    QCOMPARE(runTask(container->future(payslipsProvider)), 1);  // shown at once, no new load

    closeSessionKeepAlives(*registry);
    QVERIFY(registry->isEmpty());
    // The registry is empty at once, but the provider is disposed of later, hence the wait.
    QTRY_VERIFY(!container->exists(payslipsProvider));
    QCOMPARE(runTask(container->future(payslipsProvider)), 2);
    QTRY_COMPARE(registry->size(), 1);  // recorded again for the next session
  }

  void anInvalidationRebuildsInPlace() {
    QCOMPARE(runTask(container->future(payslipsProvider)), 1);
    QTRY_COMPARE(registry->size(), 1);
    container->invalidate(payslipsProvider);
    QCOMPARE(runTask(container->future(payslipsProvider)), 2);
    settle();
    // The second build calls keepForSession again and must not add a second entry for the same
    // provider.
    QCOMPARE(registry->size(), 1);
  }

  void oneEntryPerFamilyMember() {
    QCOMPARE(runTask(container->future(orderDetailProvider(QStringLiteral("o1")))), QStringLiteral("o1"));
    QCOMPARE(runTask(container->future(orderDetailProvider(QStringLiteral("o2")))), QStringLiteral("o2"));
    (void)runTask(container->future(orderDetailProvider(QStringLiteral("o1"))));
    QTRY_COMPARE(registry->size(), 2);
    settle();
    // The second request for o1 gets the kept value, so three requests make two loads.
    QCOMPARE(loads, 2);
  }

  void notKeptWhileSignedOut() {
    // Set before the first read, so that the build already runs signed out.
    container->notifier(signedInProvider).set(false);
    QCOMPARE(runTask(container->future(payslipsProvider)), 1);
    settle();
    QVERIFY(registry->isEmpty());
    QTRY_VERIFY(!container->exists(payslipsProvider));
  }

  void aBuildDisposedBeforeTheMicrotaskIsNotRecorded() {
    (void)container->read(payslipsProvider);  // starts the build
    container->invalidate(payslipsProvider);  // that build ends before its microtask runs
    settle();
    QVERIFY(registry->isEmpty());
  }
};

CORVEL_TEST(KeepForSessionTest);
#include "tst_keep_for_session.moc"
