#include "app/core/config/state_error.h"
#include "app/core/json/json_reader.h"
#include "app/ui/refresh_data_groups.h"
#include "platform/http/http_error.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/group_member_stand_ins.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QCoreApplication>
#include <QTest>
#include <stdexcept>
#include <variant>

using namespace corvel;
using corvel::test::GroupMemberStandIns;
using corvel::test::runTask;

namespace {

// What the extra refresh fails with.
std::exception_ptr extraRefreshFailure;

// The co_return is never reached, but it makes this function a coroutine, so the exception is kept
// in the task and rethrown to whoever awaits it instead of escaping from the call itself. The
// pointer must not be null, as std::rethrow_exception requires.
QCoro::Task<void> failingExtraRefresh() {
  std::rethrow_exception(extraRefreshFailure);
  co_return;
}

// Turns a row's failure name into an exception. A name that matches nothing, such as "other",
// yields the int 42, which no handler for std::exception can catch.
std::exception_ptr failureNamed(const QString& name) {
  using platform::http::HttpError;
  using platform::http::HttpErrorType;
  if (name == QLatin1String("network"))
    return std::make_exception_ptr(HttpError(HttpErrorType::connectionError, {}, QStringLiteral("mất kết nối")));
  if (name == QLatin1String("format"))
    return std::make_exception_ptr(JsonFormatError(QStringLiteral("Order"), QStringLiteral("id"), "missing"));
  if (name == QLatin1String("runtime")) return std::make_exception_ptr(std::runtime_error("server"));
  if (name == QLatin1String("logic")) return std::make_exception_ptr(std::logic_error("assert"));
  if (name == QLatin1String("argument")) return std::make_exception_ptr(std::invalid_argument("argument"));
  if (name == QLatin1String("state")) return std::make_exception_ptr(StateError(QStringLiteral("state")));
  if (name == QLatin1String("type")) return std::make_exception_ptr(std::bad_variant_access());
  return std::make_exception_ptr(42);
}

}  // namespace

class RefreshDataGroupsTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Every member of every group reloads once, its value visible while it loads.
  void reloadsEveryGroupKeepingTheValues() {
    GroupMemberStandIns members;
    platform::ProviderContainer container;
    // The subscriptions stay in this vector until the test ends, so every provider has a listener
    // throughout the refresh.
    std::vector<platform::ProviderSubscription<platform::AsyncValue<int>>> watches;
    for (const QString& name : GroupMemberStandIns::names()) {
      watches.push_back(container.listen(GroupMemberStandIns::provider(name), [](const auto&, const auto&) {}));
      (void)runTask(container.future(GroupMemberStandIns::provider(name)));
    }
    // The refresh finishes without waiting for the reloads: right after it, each provider is still
    // loading and still shows its first value, 1.
    runTask(refreshDataGroups(&container));
    for (const QString& name : GroupMemberStandIns::names()) {
      const platform::AsyncValue<int> reloading = container.read(GroupMemberStandIns::provider(name));
      QVERIFY2(reloading.isLoading() && reloading.hasValue() && reloading.value() == 1, qPrintable(name));
    }
    for (const QString& name : GroupMemberStandIns::names()) {
      // Polls with the event loop running until the reload delivers its data. The count must then
      // be 2, the first load plus one reload; a member refreshed twice would show 3.
      QTRY_VERIFY(container.read(GroupMemberStandIns::provider(name)).isData());
      QCOMPARE(members.loads(name), 2);
    }
  }

  // The callback-only scope runs the callback and reloads no group.
  void callbackOnlyReloadsNoGroup() {
    GroupMemberStandIns members;
    platform::ProviderContainer container;
    std::vector<platform::ProviderSubscription<platform::AsyncValue<int>>> watches;
    for (const QString& name : GroupMemberStandIns::names()) {
      watches.push_back(container.listen(GroupMemberStandIns::provider(name), [](const auto&, const auto&) {}));
      (void)runTask(container.future(GroupMemberStandIns::provider(name)));
    }
    // Being static, the counter can be used by the lambda without a capture. It is reset
    // separately because the initialiser runs only once per process.
    static int calls = 0;
    calls = 0;
    runTask(refreshInScope(
        &container,
        []() -> QCoro::Task<void> {
          ++calls;
          co_return;
        },
        RefreshScope::callbackOnly));
    QCOMPARE(calls, 1);
    // Data with no loading state and a count still at 1 shows that no reload was started or is in
    // flight.
    for (const QString& name : GroupMemberStandIns::names()) {
      QVERIFY2(container.read(GroupMemberStandIns::provider(name)).isData(), qPrintable(name));
      QCOMPARE(members.loads(name), 1);
    }
  }

  void failuresOfTheExtraRefresh_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("propagates");
    // The first three rows are failures the refresh absorbs. The others must reach the caller:
    // std::logic_error and std::invalid_argument, which derives from it, StateError,
    // std::bad_variant_access, and a thrown value that is no std::exception.
    QTest::newRow("network") << "network" << false;
    QTest::newRow("format") << "format" << false;
    QTest::newRow("other runtime error") << "runtime" << false;
    QTest::newRow("failed assertion") << "logic" << true;
    QTest::newRow("invalid argument") << "argument" << true;
    QTest::newRow("invalid state") << "state" << true;
    QTest::newRow("invalid type") << "type" << true;
    QTest::newRow("not a std::exception") << "other" << true;
  }
  void failuresOfTheExtraRefresh() {
    QFETCH(QString, failure);
    QFETCH(bool, propagates);
    extraRefreshFailure = failureNamed(failure);
    // Nothing is listened to or loaded here, so the outcome depends on the extra refresh alone.
    platform::ProviderContainer container;
    bool propagated = false;
    try {
      runTask(refreshDataGroups(&container, &failingExtraRefresh));
    } catch (...) {
      propagated = true;
    }
    QCOMPARE(propagated, propagates);
    extraRefreshFailure = nullptr;
  }
};

CORVEL_TEST(RefreshDataGroupsTest);
#include "tst_refresh_data_groups.moc"
