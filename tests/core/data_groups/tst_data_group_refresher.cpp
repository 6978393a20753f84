/*
 * Checks that writes marking data groups as dirty lead to one combined reload of the providers in
 * those groups. markDirty collects the groups and schedules a flush, and the flush runs in a later
 * turn of the event loop and invalidates each affected provider once. The first test passes its
 * own callback, which only notes names, while the others use dataGroupRefresherProvider in a real
 * container and count the loads of the members. Such a member has to be watched and loaded first,
 * so that a reload can be told from its first load.
 */
#include "app/core/data_groups/data_group_refresher.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/group_member_stand_ins.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QCoreApplication>
#include <QTest>

using namespace corvel;
using corvel::test::GroupMemberStandIns;
using platform::AsyncValue;

namespace {

// The names by which the members are found and their loads counted. The tables belong to
// NhomDuLieu::ban and the orders to NhomDuLieu::don.
const QString tables = QStringLiteral("tablesStatusProvider");
const QString orders = QStringLiteral("liveOrdersProvider");

const platform::FutureProvider<int>& member(const QString& name) { return GroupMemberStandIns::provider(name); }

}  // namespace

class DataGroupRefresherTest : public QObject {
  Q_OBJECT
  std::unique_ptr<GroupMemberStandIns> members_;

  // Keeps the member watched and waits for its first load.
  platform::ProviderSubscription<AsyncValue<int>> watchLoaded(platform::ProviderContainer& container,
                                                              const QString& name) {
    // The callback is empty because only the subscription matters. The caller must keep it: once
    // it is destroyed, the member is no longer watched through it.
    auto subscription = container.listen(member(name), [](const auto&, const auto&) {});
    (void)corvel::test::runTask(container.future(member(name)));
    return subscription;
  }

 private Q_SLOTS:
  void init() { members_ = std::make_unique<GroupMemberStandIns>(); }
  void cleanup() { members_.reset(); }

  // An order's status change and a payment in one turn: one flush, the shared groups once.
  void writesOfOneTurnFlushOnce() {
    QStringList invalidated;
    // Invalidates nothing and only records the names in the order of the flush.
    DataGroupRefresher refresher([&invalidated](const platform::AnyProvider& p) { invalidated << p.name(); },
                                 platform::systemScheduler());
    refresher.markDirty({NhomDuLieu::don, NhomDuLieu::ban, NhomDuLieu::kho, NhomDuLieu::giaoHang});
    refresher.markDirty({NhomDuLieu::ban, NhomDuLieu::don});
    // The groups stay in the order in which they were first marked; marking ban and don again
    // neither repeats nor moves them.
    QCOMPARE(refresher.pending(),
             (QList<NhomDuLieu>{NhomDuLieu::don, NhomDuLieu::ban, NhomDuLieu::kho, NhomDuLieu::giaoHang}));
    QVERIFY(refresher.flushScheduled());
    QVERIFY(invalidated.isEmpty());  // the replies reach their callers first
    // Gives the scheduled flush its turn. Until then the list has to stay empty.
    QCoreApplication::processEvents();
    QCOMPARE(invalidated, (QStringList{orders, tables, QStringLiteral("inventoryItemsProvider"),
                                       QStringLiteral("deliveriesProvider")}));
    QVERIFY(refresher.pending().isEmpty());
    QVERIFY(!refresher.flushScheduled());

    // A later write starts a new flush; an empty mark sets no timer.
    refresher.markDirty({});
    QVERIFY(!refresher.flushScheduled());
    refresher.markDirty({NhomDuLieu::quan});
    QCoreApplication::processEvents();
    // The first four names come from the earlier flush, so the list is read from index 4 on.
    QCOMPARE(invalidated.mid(4), QStringList{QStringLiteral("acceptingOrdersProvider")});
  }

  // The refresher's provider reloads each member once, keeping its value visible meanwhile.
  void flushReloadsKeepingTheValues() {
    platform::ProviderContainer container;
    const auto refresher = container.read(dataGroupRefresherProvider);
    // Both watches are held to the end of the test, and they are destroyed before the container
    // because they are declared after it.
    const auto tablesWatch = watchLoaded(container, tables);
    const auto ordersWatch = watchLoaded(container, orders);
    refresher->markDirty({NhomDuLieu::don, NhomDuLieu::ban});
    refresher->markDirty({NhomDuLieu::ban});
    QCoreApplication::processEvents();
    // Read right after the flush, while the reload is still under way: the state is loading, yet
    // it still carries the 1 of the first load.
    const AsyncValue<int> reloading = container.read(member(tables));
    QVERIFY(reloading.isLoading());
    QVERIFY(reloading.hasValue());
    QCOMPARE(reloading.value(), 1);
    QTRY_VERIFY(container.read(member(tables)).isData() && container.read(member(orders)).isData());
    QCOMPARE(container.read(member(tables)).value(), 2);
    // One first load and one reload, although ban was marked twice.
    QCOMPARE(members_->loads(tables), 2);
    QCOMPARE(members_->loads(orders), 2);
  }

  // Once the refresher's provider is gone, its timer is cancelled, its pending groups cleared, and
  // a late mark reloads nothing.
  void aDisposedRefresherReloadsNothing() {
    platform::ProviderContainer container;
    const auto refresher = container.read(dataGroupRefresherProvider);
    const auto tablesWatch = watchLoaded(container, tables);
    refresher->markDirty({NhomDuLieu::ban});
    // The test keeps its own handle, so the refresher can still be called after its provider has
    // let go of it.
    container.invalidate(dataGroupRefresherProvider);
    QVERIFY(refresher->pending().isEmpty());
    QVERIFY(!refresher->flushScheduled());
    refresher->markDirty({NhomDuLieu::ban});
    // Two turns, so that a flush that was still scheduled, and a reload started by it, would both
    // have had time to show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!refresher->flushScheduled());
    // The one load is the one watchLoaded waited for.
    QCOMPARE(members_->loads(tables), 1);
    // Reading the provider again builds a new refresher; the disposed one is not handed out a
    // second time.
    QVERIFY(container.read(dataGroupRefresherProvider) != refresher);
  }
};

CORVEL_TEST(DataGroupRefresherTest);
#include "tst_data_group_refresher.moc"
