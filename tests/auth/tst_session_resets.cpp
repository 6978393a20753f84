#include "app/auth/session_init.h"
#include "app/auth/session_resets.h"
#include "app/auth/session_state.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::test::runTask;

namespace {

// The entries that no feature binds yet. It shrinks as features land: a feature that binds its
// providers takes their names out of this list.
const QStringList notBoundYet{
    "employeeRecordProvider",
    "platformAccountProvider",
    "payslipsProvider",
    "reviewsProvider",
    "customerRatingsProvider",
    "myDishRatingsProvider",
    "kitchenDishRatingsProvider",
    "performanceResultsProvider",
    "upcomingAssignmentsProvider",
    "weekAssignmentsProvider",
    "deletionRequestProvider",
    "leaveBalancesProvider",
    "leaveRequestsProvider",
    "attendanceStatusProvider",
    "attendanceHistoryProvider",
    "ticketsProvider",
    "deliveriesProvider",
    "taskBoardProvider",
    "storeClosedCountProvider",
    "supportInboxProvider",
    "homeTodayShiftProvider",
    "nextShiftsProvider",
    "homeOrdersTodayProvider",
    "averageReviewScoreProvider",
    "homeSummaryProvider",
    "homeMinutesWorkedProvider",
    "menuCategoriesProvider",
    "dishesProvider",
    "dishRecipeProvider",
    "optionRecipeProvider",
    "optionGroupsProvider",
    "dishOptionGroupsProvider",
    "inventoryItemsProvider",
    "tablesStatusProvider",
    "sessionOrdersProvider",
    "staffCallsProvider",
    "acceptingOrdersProvider",
    "liveOrdersProvider",
    "ordersInRangeProvider",
    "orderPaymentsProvider",
    "orderDetailProvider",
};

// Stand-ins of two entries' providers, bound with resets of their own.
inline const platform::Provider<int> resetPayslipsProvider{[](platform::Ref) { return 0; },
                                                           {.name = QStringLiteral("payslipsProvider")}};
inline const platform::Provider<int> resetWorkplacesProvider{[](platform::Ref) { return 0; },
                                                             {.name = QStringLiteral("workplacesProvider")}};

// One counter for all members, so each load in a case gets its own number and a member that was
// not reloaded returns its old one.
int familyLoads = 0;
QCoro::Task<int> loadMember(platform::Ref, QString id) {
  Q_UNUSED(id);
  co_return ++familyLoads;
}
inline const platform::FutureProviderFamily<int, QString> testOrderDetailProvider{
    loadMember, {.name = QStringLiteral("orderDetailProvider")}};

int settleLoads = 0;
// Counts loads, which shows whether waiting for the provider has also caused it to be built.
QCoro::Task<int> loadSettled(platform::Ref) {
  ++settleLoads;
  co_return 7;
}
inline const platform::FutureProvider<int> testTablesProvider{loadSettled,
                                                              {.name = QStringLiteral("tablesStatusProvider")}};
// The co_return is never reached, but it makes the function a coroutine. The exception is
// therefore stored in the task and appears when the task is awaited, like a failed load, instead
// of being thrown at the call.
QCoro::Task<int> loadFailing(platform::Ref) {
  throw std::runtime_error("the store's tables failed to load");
  co_return 0;
}
// In preSwitchSettleNames() this name stands before tablesStatusProvider, so the failing load has
// a healthy one after it.
inline const platform::FutureProvider<int> testLiveOrdersProvider{loadFailing,
                                                                  {.name = QStringLiteral("liveOrdersProvider")}};

}  // namespace

class SessionResetsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the other slots. Without it the entries that features do bind
  // would count as unbound.
  void initTestCase() { initSession(); }

  // The sampled positions catch an entry that is inserted, removed or moved even if the total
  // stays at 48. Indexes count from zero, so entries[18] is the nineteenth entry.
  void tableHasTheFortyEightEntriesInOrder() {
    const QList<SessionResetEntry> entries = sessionResetCallbacks();
    QCOMPARE(entries.size(), 48);
    QCOMPARE(entries.first().name, QStringLiteral("employeeRecordProvider"));
    QCOMPARE(entries[2].name, QStringLiteral("sessionRestoreErrorProvider"));
    QCOMPARE(entries[15].name, QStringLiteral("noStoreJoinedProvider"));
    QCOMPARE(entries[18].name, QStringLiteral("permissionLoadProvider"));
    QCOMPARE(entries[31].name, QStringLiteral("workplacesProvider"));
    QCOMPARE(entries.last().name, QStringLiteral("orderDetailProvider"));
    QCOMPARE(preSwitchSettleNames(),
             (QStringList{"attendanceStatusProvider", "upcomingAssignmentsProvider", "liveOrdersProvider",
                          "tablesStatusProvider", "employeeRecordProvider"}));
  }

  // Rows are made from the table itself, so a new entry is tested without a change here and is
  // expected to be bound unless notBoundYet names it.
  void entriesNotBoundYet_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bound");
    for (const SessionResetEntry& entry : sessionResetCallbacks()) {
      QTest::newRow(entry.name.toUtf8().constData()) << entry.name << !notBoundYet.contains(entry.name);
    }
  }
  // Works in both directions: an unlisted entry without a binding fails, and so does a listed one
  // that has gained a binding. The second keeps the list from going stale.
  void entriesNotBoundYet() {
    QFETCH(QString, name);
    QFETCH(bool, bound);
    QCOMPARE(!unboundSessionResets().contains(name), bound);
  }

  void resetsReturnTheSessionFlagsToTheirFirstValues() {
    platform::ProviderContainer container;
    container.notifier(mustChangePasswordProvider).set(true);
    container.notifier(termsRequiredProvider).set(true);
    container.notifier(noStoreJoinedProvider).set(true);
    container.notifier(permissionLoadProvider).set(TrangThaiNapQuyen::xong);
    container.notifier(sessionRestoreErrorProvider)
        .set(RestoreFailure{std::make_exception_ptr(std::runtime_error("x"))});
    container.notifier(permissionsProvider).set({QStringLiteral("orders")});
    // Setting no staff still counts as a set and brings the generation to 1. The last check reads
    // that 1 again to show that the resets did not touch the staff.
    container.notifier(currentStaffProvider).setCurrentStaff(std::nullopt);
    runSessionResets(container);
    QVERIFY(!container.read(mustChangePasswordProvider));
    QVERIFY(!container.read(termsRequiredProvider));
    QVERIFY(!container.read(noStoreJoinedProvider));
    QCOMPARE(container.read(permissionLoadProvider), TrangThaiNapQuyen::chuaNap);
    QVERIFY(!container.read(sessionRestoreErrorProvider));
    // Not in the table: untouched.
    QCOMPARE(container.read(permissionsProvider), PermissionSet{QStringLiteral("orders")});
    QCOMPARE(container.read(currentStaffProvider).generation, 1);
  }

  // The generation rises with every set, here to 2 for the same staff twice, while the id tells
  // its listeners only about a different value. During a switch the id is hidden although the
  // staff stays signed in, so data that depends on the id sees nobody.
  void staffIdIsAbsentWhileSwitchingAndGenerationCountsEverySet() {
    platform::ProviderContainer container;
    int idChanges = 0;
    auto watching = container.listen(currentStaffIdProvider, [&idChanges](const auto&, const auto&) { ++idChanges; });
    const Staff staff = Staff::fromJson({{"id", "staff-1"}, {"role", "x"}, {"store_id", "store-1"}});
    container.notifier(currentStaffProvider).setCurrentStaff(staff);
    container.notifier(currentStaffProvider).setCurrentStaff(staff);  // the same staff again
    QCOMPARE(container.read(currentStaffProvider).generation, 2);
    QCOMPARE(container.read(currentStaffIdProvider), std::optional<QString>(QStringLiteral("staff-1")));
    // Change notices may arrive in a later turn of the event loop; counting before that could miss
    // a second one.
    QCoreApplication::processEvents();
    QCOMPARE(idChanges, 1);  // the id did not change the second time
    container.notifier(switchingWorkplaceProvider).set(true);
    QCOMPARE(container.read(currentStaffIdProvider), std::optional<QString>());
    QVERIFY(container.read(currentStaffProvider).signedIn());
    container.notifier(switchingWorkplaceProvider).set(false);
    QCOMPARE(container.read(currentStaffIdProvider), std::optional<QString>(QStringLiteral("staff-1")));
  }

  // Payslips comes before workplaces in the table, so the second name in the list shows that the
  // run went on after the exception. The exception must not leave runSessionResets() either, or
  // the case would end there.
  void everyEntryRunsWhenOneThrows() {
    platform::ProviderContainer container;
    QStringList ran;
    bindSessionReset(resetPayslipsProvider, [&ran](platform::ProviderContainer&) {
      ran << QStringLiteral("payslips");
      throw std::runtime_error("reset failed");
    });
    bindSessionReset(resetWorkplacesProvider,
                     [&ran](platform::ProviderContainer&) { ran << QStringLiteral("workplaces"); });
    container.notifier(termsRequiredProvider).set(true);
    runSessionResets(container);
    // Done before the checks, because a failed QCOMPARE returns from the function at once. The
    // bound lambdas refer to the local list, so leaving them bound would let a later run write to
    // a list that no longer exists.
    unbindSessionReset(resetPayslipsProvider);
    initSession();  // the real workplaces entry again
    QCOMPARE(ran, (QStringList{"payslips", "workplaces"}));
    QVERIFY(!container.read(termsRequiredProvider));  // entry 18, after the throwing entry 4
  }

  // One binding for the family covers the members that exist when the resets run. The loads number
  // 1 and 2 before and 3 and 4 after; a member that was missed would still return its first
  // number.
  void aFamilyEntryResetsEveryMember() {
    platform::ProviderContainer container;
    bindSessionReset(testOrderDetailProvider);
    familyLoads = 0;
    QCOMPARE(runTask(container.future(testOrderDetailProvider(QStringLiteral("o1")))), 1);
    QCOMPARE(runTask(container.future(testOrderDetailProvider(QStringLiteral("o2")))), 2);
    runSessionResets(container);
    QCOMPARE(runTask(container.future(testOrderDetailProvider(QStringLiteral("o1")))), 3);
    QCOMPARE(runTask(container.future(testOrderDetailProvider(QStringLiteral("o2")))), 4);
    unbindSessionReset(testOrderDetailProvider);
  }

  void settleAwaitsLiveProvidersOnlyAndSkipsFailedLoads() {
    platform::ProviderContainer container;
    bindPreSwitchSettle(testTablesProvider);
    bindPreSwitchSettle(testLiveOrdersProvider);
    settleLoads = 0;
    // Nothing has read either provider yet. Settling must not build them, since that would start
    // loads just before the switch.
    runTask(runPreSwitchSettle(container));
    QCOMPARE(settleLoads, 0);  // never read: not built
    QVERIFY(!container.exists(testTablesProvider));

    // Listening builds both providers and starts their loads, so the next settle has one load that
    // succeeds and one that fails.
    auto watchTables = container.listen(testTablesProvider, [](const auto&, const auto&) {});
    auto watchOrders = container.listen(testLiveOrdersProvider, [](const auto&, const auto&) {});
    runTask(runPreSwitchSettle(container));  // the failed live-orders load does not stop it
    // Still one load: the settle waits for the load already started and does not begin another.
    QCOMPARE(settleLoads, 1);
    unbindPreSwitchSettle(testTablesProvider);
    unbindPreSwitchSettle(testLiveOrdersProvider);
    QCOMPARE(unboundPreSwitchSettles().size(), 5);
  }
};

CORVEL_TEST(SessionResetsTest);
#include "tst_session_resets.moc"
