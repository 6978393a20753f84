/*
 * Checks how the store's data providers are wired and what address they ask. One half runs the
 * root init once and then looks each provider up by name in the reset, settle and group
 * registries, without sending a request. The other half signs in at a store whose id holds URL
 * marks, runs one provider to its end and compares the last request path and the number of rows
 * answered. Both are table driven, so a new provider usually needs a new row, and in the path test
 * also a branch that runs it.
 */
#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/root/root_init.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

// The rooms' init functions bind the store's and the staff member's data to the session resets,
// the pre-switch settle and the data groups.
class StoreDataBindingsTest : public QObject {
  Q_OBJECT

  static QStringList boundMembers(NhomDuLieu group) {
    QStringList names;
    for (const platform::AnyProvider& provider : providersForGroup(group)) names.push_back(provider.name());
    return names;
  }

 private Q_SLOTS:
  // The registries are filled by the init functions, so this has to run before the first row reads
  // them.
  void initTestCase() { initRoot(); }

  void bound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("settle");
    QTest::addColumn<int>("group");  // -1: in no group
    QTest::newRow("live orders") << "liveOrdersProvider" << true << true << int(NhomDuLieu::don);
    QTest::newRow("orders in range") << "ordersInRangeProvider" << true << false << int(NhomDuLieu::don);
    QTest::newRow("order detail") << "orderDetailProvider" << true << false << int(NhomDuLieu::don);
    QTest::newRow("tables") << "tablesStatusProvider" << true << true << int(NhomDuLieu::ban);
    QTest::newRow("stock") << "inventoryItemsProvider" << true << false << int(NhomDuLieu::kho);
    QTest::newRow("attendance status") << "attendanceStatusProvider" << true << true << int(NhomDuLieu::ca);
    QTest::newRow("attendance history") << "attendanceHistoryProvider" << true << false << int(NhomDuLieu::ca);
    QTest::newRow("upcoming assignments") << "upcomingAssignmentsProvider" << true << true << int(NhomDuLieu::ca);
    QTest::newRow("employee record") << "employeeRecordProvider" << false << false << int(NhomDuLieu::hoSo);
  }
  void bound() {
    QFETCH(QString, name);
    QFETCH(bool, reset);
    QFETCH(bool, settle);
    QFETCH(int, group);
    // The two lists name what is still unbound, so a bound provider is one that is absent. A false
    // flag skips its check and does not assert the opposite: "stock" has settle false, and nothing
    // is then said about its settle.
    if (reset) QVERIFY(!unboundSessionResets().contains(name));
    if (settle) QVERIFY(!unboundPreSwitchSettles().contains(name));
    if (group >= 0) QVERIFY(boundMembers(NhomDuLieu(group)).contains(name));
  }
};

// The store's data on the stand-in: the store id goes into each path as one segment, whatever it
// holds, and the stand-in answers the store's own staff there.
class StorePathsTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void theStoreIdIsOneSegment_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("count");  // what the stand-in has there
    QTest::newRow("live orders") << "liveOrders"
                                 << "/orders/pending" << 1;
    QTest::newRow("orders in range") << "ordersInRange"
                                     << "/orders" << 1;
    QTest::newRow("tables") << "tables"
                            << "/tables/status" << 0;
    QTest::newRow("stock") << "inventory"
                           << "/inventory/items" << 0;
  }
  void theStoreIdIsOneSegment() {
    QFETCH(QString, data);
    QFETCH(QString, tail);
    QFETCH(int, count);
    // A raw slash would split the id into two segments and a raw question mark would start the
    // query, so this id shows both being escaped.
    fx->signInAtStore(QStringLiteral("north/2?x"));
    // This order gives the two order rows their count of 1. Its created_at lies on 1 March 2025,
    // the single day the range key below asks for.
    fx->service().state().data()["orders"].push_back(
        {{"id", "north-1"}, {"store_id", "north/2?x"}, {"created_at", "2025-03-01T08:15:00Z"}});
    // No list has size -1, so a data name that matches none of the branches fails the count check.
    qsizetype answered = -1;
    if (data == QLatin1String("liveOrders")) answered = runTask(fx->container->future(liveOrdersProvider)).size();
    if (data == QLatin1String("ordersInRange")) {
      answered = runTask(fx->container->future(ordersInRangeProvider(QStringLiteral("2025-03-01|2025-03-01")))).size();
    }
    if (data == QLatin1String("tables")) answered = runTask(fx->container->future(tablesStatusProvider)).size();
    if (data == QLatin1String("inventory")) answered = runTask(fx->container->future(inventoryItemsProvider)).size();
    // For live orders the whole path is /stores/north%2F2%3Fx/orders/pending. The provider's own
    // request must be the latest one, which is why its future is run to the end first.
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/north%2F2%3Fx") + tail);
    QCOMPARE(answered, count);
  }
};

CORVEL_TEST(StoreDataBindingsTest);
CORVEL_TEST(StorePathsTest);

#include "tst_store_data.moc"
