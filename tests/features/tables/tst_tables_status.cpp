#include "app/auth/auth_providers.h"
#include "app/auth/no_store_joined_exception.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/services/store_events.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using nlohmann::json;

namespace {

// Stays empty until the overridden events provider runs, so a test has to load the list before it
// sends an event.
std::optional<platform::EventSink<WsEvent>>& tablesEventSink() {
  static std::optional<platform::EventSink<WsEvent>> sink;
  return sink;
}

// Takes the place of the real event source and emits nothing itself; a later run replaces the sink
// of the container before it.
void captureTablesEvents(platform::Ref, platform::EventSink<WsEvent> sink) { tablesEventSink() = std::move(sink); }

json tableRow(const char* id) { return {{"table_id", id}, {"table_number", id}}; }

// Reads through valueOrNull(), so a state that holds an error still yields the ids of the list
// kept with it; with no list at all the result is empty.
QStringList tableIds(const platform::AsyncValue<QList<TableStatus>>& state) {
  QStringList ids;
  if (const QList<TableStatus>* tables = state.valueOrNull()) {
    for (const TableStatus& table : *tables) ids.push_back(table.tableId);
  }
  return ids;
}

}  // namespace

// The store's tables kept current by events and reconnects, and the session writes.
class TablesStatusTest : public QObject {
  Q_OBJECT
  const QString statusPath = QStringLiteral("/stores/store-demo/tables/status");
  // Declared before fx so that it outlives the container that runs on it. It is shared by the
  // tests and its time is not reset, so they rely on relative advances only.
  platform::VirtualScheduler scheduler;
  std::unique_ptr<corvel::test::SignedInStandIn> fx;
  platform::ProviderSubscriptionBase subscription;

  qsizetype statusRequests() const { return fx->service().requestsTo("GET", statusPath).size(); }
  TablesStatusNotifier& tables() { return fx->container->notifier(tablesStatusProvider); }
  platform::AsyncValue<QList<TableStatus>> state() { return fx->container->read(tablesStatusProvider); }
  // Holds a listener so the provider stays in use for the rest of the test, then waits for the
  // first load. That load is request 1, the base of the counts below.
  void loaded() {
    subscription = fx->container->listen(tablesStatusProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(state().isSettled());
  }
  // The body is an empty object: the tests here depend on the event's type alone.
  void send(WsEventType type) { tablesEventSink()->add(WsEvent{type, json::object()}); }
  void setSocket(WsConnectionState socket) { fx->container->notifier(storeSocketStateProvider).set(socket); }

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }
  void init() {
    // Qt Test runs this before each test function and each data row, so request counts start from
    // zero every time.
    fx = std::make_unique<corvel::test::SignedInStandIn>(std::vector<platform::Override>{
        storeEventsProvider.overrideWith(captureTablesEvents),
        sessionSchedulerProvider.overrideWithValue(static_cast<platform::Scheduler*>(&scheduler))});
    fx->container->setScheduler(scheduler);
  }
  void cleanup() {
    // The subscription belongs to the container, so it is released before the container goes.
    subscription = {};
    fx.reset();
  }

  // Events go out at 0, 100, 200, 300 and 400 ms, and the loop ends at 500. Each one restarts the
  // wait, so the reload is due 300 ms after the last, at 700: the step of 199 reaches 699 with no
  // request, and the next millisecond sends it.
  void aBurstOfEventsGivesOneReload() {
    loaded();
    QCOMPARE(statusRequests(), 1);
    QVERIFY(tablesEventSink());
    for (int i = 0; i < 5; ++i) {
      send(WsEventType::newOrder);
      scheduler.advance(std::chrono::milliseconds(100));
    }
    QCOMPARE(statusRequests(), 1);
    scheduler.advance(std::chrono::milliseconds(199));
    // Gives a request sent too early the chance to arrive, so that the unchanged count means
    // something.
    QCoreApplication::processEvents();
    QCOMPARE(statusRequests(), 1);
    scheduler.advance(std::chrono::milliseconds(1));
    QTRY_COMPARE(statusRequests(), 2);
    QTRY_VERIFY(state().isData());
  }

  void whichEventsReload_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("cancelled") << int(WsEventType::orderCancelled) << true;
    QTest::newRow("paid") << int(WsEventType::paymentStatusUpdated) << true;
    QTest::newRow("refunded") << int(WsEventType::paymentRefunded) << true;
    QTest::newRow("session closed") << int(WsEventType::sessionClosed) << true;
    QTest::newRow("order status") << int(WsEventType::orderStatusUpdated) << false;
    QTest::newRow("line status") << int(WsEventType::orderItemStatusUpdated) << false;
    QTest::newRow("staff call") << int(WsEventType::staffCall) << false;
    QTest::newRow("unknown") << int(WsEventType::unknown) << false;
  }
  // The type travels through the data table as an int and is cast back here. Rows that must not
  // reload expect the count to stay at 1, after the full debounce has passed.
  void whichEventsReload() {
    QFETCH(int, type);
    QFETCH(bool, reloads);
    loaded();
    send(static_cast<WsEventType>(type));
    scheduler.advance(tablesEventDebounce);
    QCoreApplication::processEvents();
    QTRY_COMPARE(statusRequests(), reloads ? 2 : 1);
  }

  // The clock is never advanced, so these reloads do not wait for the debounce. Only a change to
  // connected counts: the first gives request 2, the repeat gives none, and a drop followed by a
  // connect gives request 3.
  void aConnectReloadsAtOnce() {
    loaded();
    setSocket(WsConnectionState::connected);
    QTRY_COMPARE(statusRequests(), 2);
    setSocket(WsConnectionState::connected);
    QCoreApplication::processEvents();
    QCOMPARE(statusRequests(), 2);
    setSocket(WsConnectionState::disconnected);
    setSocket(WsConnectionState::connected);
    QTRY_COMPARE(statusRequests(), 3);
  }

  // Without a staff member both the first load and an explicit refresh settle on an empty list,
  // not on an error.
  void signedOutIsEmptyAndQuiet() {
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(tablesStatusProvider)), QList<TableStatus>{});
    runTask(tables().refresh());
    QCOMPARE(state().value(), QList<TableStatus>{});
    QCOMPARE(statusRequests(), 0);
  }

  void aStaffMemberWithoutAStoreIsTheNoStoreError() {
    Staff staff = corvel::test::SignedInStandIn::demoStaff();
    staff.storeId.reset();
    fx->setCurrentStaff(staff);
    subscription = fx->container->listen(tablesStatusProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(state().hasError());
    QVERIFY_THROWS_EXCEPTION(NoStoreJoinedException, std::rethrow_exception(state().error()));
    QCOMPARE(statusRequests(), 0);
  }

  // refresh() itself completes normally on a 403; the failure is found in the state, next to the
  // ids loaded before.
  void aFailedRefreshKeepsTheListAsPrevious() {
    loaded();
    const QStringList first = tableIds(state());
    QVERIFY(!first.isEmpty());
    fx->service().queueReplies("GET", statusPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("x"))});
    runTask(tables().refresh());
    QVERIFY(state().hasError());
    QCOMPARE(tableIds(state()), first);
  }

  void anOlderRefreshNeverOverwritesANewerOne() {
    loaded();
    Reply slow = Reply::json({{"tables", json::array({tableRow("old")})}});
    slow.delay = std::chrono::milliseconds(50);
    // Replies are handed out in request order, so the first refresh gets the slow one. The two
    // bodies also differ in shape, an object with a tables key and a bare array, and both are read
    // as lists.
    fx->service().queueReplies("GET", statusPath, {slow, Reply::json(json::array({tableRow("new")}))});
    bool firstDone = false;
    auto first = [](TablesStatusNotifier& notifier, bool& done) -> QCoro::Task<> {
      co_await notifier.refresh();
      done = true;
    };
    auto running = first(tables(), firstDone);
    // The first refresh must have reached the service before the second starts, or it would not be
    // the one that takes the slow reply.
    QTRY_COMPARE(statusRequests(), 2);
    runTask(tables().refresh());
    QCOMPARE(tableIds(state()), QStringList{"new"});
    // Waits for the late answer to come in; only then does the second comparison show that "old"
    // was discarded.
    QTRY_VERIFY(firstDone);
    QCOMPARE(tableIds(state()), QStringList{"new"});
  }

  void aRefreshAcrossAWorkplaceSwitchIsDropped() {
    loaded();
    Reply slow = Reply::json({{"tables", json::array({tableRow("demo")})}});
    slow.delay = std::chrono::milliseconds(50);
    fx->service().queueReplies("GET", statusPath, {slow});
    bool done = false;
    auto refreshing = [](TablesStatusNotifier& notifier, bool& finished) -> QCoro::Task<> {
      co_await notifier.refresh();
      finished = true;
    };
    auto running = refreshing(tables(), done);
    QTRY_COMPARE(statusRequests(), 2);
    // Gives the other store a table of its own, so the final list shows which store it came from.
    fx->service().state().data()["tables"].push_back({{"table_id", "other-1"}, {"store_id", "store-other"}});
    // The switch happens while the slow reply for store-demo is still on its way; its "demo" row
    // must not appear in the new store's list.
    fx->signInAtStore(QStringLiteral("store-other"));
    QTRY_VERIFY(done);
    QTRY_VERIFY(state().isData());
    QCOMPARE(tableIds(state()), QStringList{"other-1"});
  }

  // Both bodies carry a guest count of 3, so it is the status that decides: 201 means a new
  // session, 200 means the table already had one and is reported as a conflict.
  void openingASessionReloads_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<json>("body");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("201: opened") << 201 << json{{"id", "s9"}, {"guest_count", 3}} << false;
    QTest::newRow("200: the table's session")
        << 200 << json{{"guest_count", 3}, {"opened_at", "2024-05-01T08:00:00Z"}} << true;
  }
  void openingASessionReloads() {
    QFETCH(int, status);
    QFETCH(json, body);
    QFETCH(bool, conflict);
    loaded();
    fx->service().queueReplies("POST", QStringLiteral("/table-sessions"), {Reply::json(body, status)});
    const std::optional<OpenSessionConflict> result = runTask(tables().openSession(QStringLiteral("table-1"), 0));
    QCOMPARE(result.has_value(), conflict);
    if (conflict) QCOMPARE(result->guestCount, 3);
    // Checked without polling: by the time openSession() finishes, the reload has already been
    // requested.
    QVERIFY(statusRequests() >= 2);
    const auto sent = fx->service().requestsTo("POST", QStringLiteral("/table-sessions"));
    QCOMPARE(sent.size(), 1);
    // A guest count of 0 is sent as 0, not left out.
    QCOMPARE(sent.first().json(), (json{{"store_id", "store-demo"}, {"table_id", "table-1"}, {"guest_count", 0}}));
  }

  void openingWithoutAStaffMemberSendsNothing() {
    fx->setCurrentStaff(std::nullopt);
    // An empty result also stands for a session opened without conflict, so the request count
    // below is what proves that nothing was sent.
    QCOMPARE(runTask(tables().openSession(QStringLiteral("table-1"), 2)), std::nullopt);
    QCOMPARE(fx->service().requestsTo("POST", QStringLiteral("/table-sessions")).size(), 0);
  }

  void aFailedSendReloadsTheSessionsOrdersOnly() {
    loaded();
    const QString ordersPath = QStringLiteral("/table-sessions/session-3/orders");
    (void)runTask(fx->container->future(sessionOrdersProvider(QStringLiteral("session-3"))));
    // Keeps the orders provider listened to, so that its reload after the failed send takes place
    // and can be counted.
    auto keep =
        fx->container->listen(sessionOrdersProvider(QStringLiteral("session-3")), [](const auto&, const auto&) {});
    fx->service().queueReplies("POST", ordersPath,
                               {Reply::error(409, QStringLiteral("SESSION_CLOSED"), QStringLiteral("x"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(tables().sendTableOrder(QStringLiteral("session-3"), QStringLiteral("c1"),
                                                             json::array({{{"menu_item_id", "m"}, {"quantity", 1}}}))));
    QTRY_VERIFY(fx->service().requestsTo("GET", ordersPath).size() >= 2);
    QTRY_VERIFY(state().isData());

    // The queued 409 is used up, so this send succeeds. The empty client id must leave
    // client_order_id out of the body altogether.
    const TableOrderResult sent = runTask(tables().sendTableOrder(
        QStringLiteral("session-3"), QString(), json::array({{{"menu_item_id", "m"}, {"quantity", 1}}})));
    QCOMPARE(sent.status, QStringLiteral("PENDING"));
    QVERIFY(statusRequests() >= 2);
    QVERIFY(!fx->service().requestsTo("POST", ordersPath).last().json().contains("client_order_id"));
    // Lets the reloads started by the send settle before cleanup takes the container down.
    QTRY_VERIFY(fx->container->read(sessionOrdersProvider(QStringLiteral("session-3"))).isData());
    QTRY_VERIFY(state().isData());
  }
};

CORVEL_TEST(TablesStatusTest);

#include "tst_tables_status.moc"
