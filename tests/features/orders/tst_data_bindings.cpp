/*
 * Runs the root initialisation once and then asks, provider name by provider name, whether its
 * bindings are in place. A row passes when the name is missing from the lists of unbound resets
 * and unbound settles and present in its data group. Two of the checks are for absence, so a row
 * has to spell the name exactly as the registry does.
 */
#include "app/auth/session_resets.h"
#include "app/core/data_groups/data_groups.h"
#include "app/root/root_init.h"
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
  // Has to run before the rows, which read the bindings it makes and set up none themselves.
  void initTestCase() { initRoot(); }

  void bound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("settle");
    QTest::addColumn<int>("group");  // -1: in no group
    QTest::newRow("live orders") << "liveOrdersProvider" << true << true << int(NhomDuLieu::don);
    // A false here means that the row leaves the settle unchecked, not that the provider must be
    // unbound.
    QTest::newRow("orders in range") << "ordersInRangeProvider" << true << false << int(NhomDuLieu::don);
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
    if (reset) QVERIFY(!unboundSessionResets().contains(name));
    if (settle) QVERIFY(!unboundPreSwitchSettles().contains(name));
    if (group >= 0) QVERIFY(boundMembers(NhomDuLieu(group)).contains(name));
  }
};

CORVEL_TEST(StoreDataBindingsTest);

#include "tst_data_bindings.moc"
