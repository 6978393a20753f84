/*
 * Checks the generated benchmark floor in three ways: that seeding yields the requested counts in
 * orders the client's parser can read, that lookup by id follows edits made straight to the JSON
 * list, and that scripted events arrive over a real WebSocket. The seeding and event tests go
 * through a `StandIn`, while the lookup test needs only a bare `ServiceState`. In the event test
 * the client connects first, ten events are then played, and their frames are compared with the
 * events and with the state they leave behind.
 */
#include "app/features/orders/order.h"
#include "devservice/bench_seed.h"
#include "tests/support/stand_in.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <array>
#include <map>

using corvel::devservice::BenchEvent;
using corvel::devservice::BenchEventScript;
using corvel::test::StandIn;
using nlohmann::json;

namespace {

// The seeded order of that id; null when there is none.
const json* benchSeedOrder(StandIn& standIn, const QString& id) {
  // The result points into the state's own list, so use it before the list is changed again.
  for (const json& order : standIn->state().data()["orders"]) {
    if (order.value("id", "") == id.toStdString()) return &order;
  }
  return nullptr;
}

}  // namespace

// The busy floor of the benchmarks and its event script, as the client hears them.
class BenchSeedTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void seedsTheCountsAskedForInOrdersTheClientReads_data() {
    // `kitchen` picks the seeding function and with it what `count` means: kitchen lines when
    // true, orders when false.
    QTest::addColumn<bool>("kitchen");
    QTest::addColumn<int>("count");
    QTest::newRow("queue, 1") << false << 1;
    QTest::newRow("queue, 250") << false << 250;
    QTest::newRow("kitchen, 1 line") << true << 1;
    QTest::newRow("kitchen, 301 lines") << true << 301;
  }
  void seedsTheCountsAskedForInOrdersTheClientReads() {
    QFETCH(bool, kitchen);
    QFETCH(int, count);
    StandIn standIn;
    if (kitchen) {
      corvel::devservice::seedBenchKitchen(standIn->state(), count);
      QCOMPARE(corvel::devservice::openKitchenItemCount(standIn->state()), count);
    } else {
      corvel::devservice::seedBenchOrders(standIn->state(), count);
      QCOMPARE(corvel::devservice::activeBenchOrderCount(standIn->state()), count);
    }
    for (const json& order : standIn->state().data()["orders"]) {
      // Orders of other stores are passed over, since only the benchmark store's orders are under
      // test.
      if (order.value("store_id", "") != corvel::devservice::benchStoreId) continue;
      const corvel::Order read = corvel::Order::fromJson(order);
      // The right count alone would not show that the client can use the orders, so each is read
      // back through the client's own parser.
      QVERIFY(!read.items.isEmpty());
      QVERIFY(read.createdAt.isValid());
    }
  }

  // The index by id answers as reading the list would, whatever happened to the list.
  void findsOrdersByIdAsTheListHoldsThem() {
    corvel::devservice::ServiceState state;
    const auto order = [](const char* id, const char* status) { return json{{"id", id}, {"status", status}}; };
    state.data()["orders"] = json::array({order("a", "PENDING"), order("b", "READY")});
    // Turns a null result into "none", so that found and missing ids can be compared the same way.
    const auto statusOf = [&state](const char* id) -> std::string {
      const json* found = state.orderById(id);
      return found ? found->value("status", "") : "none";
    };
    QCOMPARE(statusOf("b"), std::string("READY"));
    QCOMPARE(statusOf("x"), std::string("none"));
    state.data()["orders"].push_back(order("c", "PREPARING"));  // appended
    QCOMPARE(statusOf("c"), std::string("PREPARING"));
    // The list goes from a, b, c to b, c. A remembered place 1 for "b" would now give "c", and
    // place 0 for "a" would give "b".
    state.data()["orders"].erase(0);  // every place moves
    QCOMPARE(statusOf("b"), std::string("READY"));
    QCOMPARE(statusOf("a"), std::string("none"));
    // Of two entries with the same id the first one counts, and the bare 7, which has no id at
    // all, must not upset the lookup.
    state.data()["orders"] = json::array({order("b", "CANCELLED"), order("b", "PAID"), 7});  // replaced
    QCOMPARE(statusOf("b"), std::string("CANCELLED"));
    QCOMPARE(statusOf("c"), std::string("none"));
    // With the whole list gone, a lookup has to answer null rather than an entry remembered from
    // before.
    state.data().erase("orders");
    QCOMPARE(statusOf("b"), std::string("none"));
    // A change through the found entry is the list's own.
    state.data()["orders"] = json::array({order("d", "PENDING")});
    (*state.orderById("d"))["status"] = "READY";
    QCOMPARE(state.data()["orders"][0].value("status", ""), std::string("READY"));
  }

  void eachEventReachesTheStoreSocketAfterTheSeedHoldsIt() {
    StandIn standIn;
    corvel::devservice::seedBenchOrders(standIn->state(), 20);
    QWebSocket client;
    // Listens before the connection opens, so no frame can slip by uncounted.
    QSignalSpy frames(&client, &QWebSocket::textMessageReceived);
    QNetworkRequest request(standIn.wsUrl(QStringLiteral("/ws/store-demo")));
    request.setRawHeader("Authorization", "Bearer " + standIn.issueToken().toUtf8());
    client.open(request);
    // The server's end and the client's end become ready separately; both are awaited, because an
    // event played earlier would have no listener.
    QVERIFY(standIn.waitForSocket(QStringLiteral("/ws/store-demo")));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

    BenchEventScript script(standIn.service());
    QList<BenchEvent> played;
    // All ten events are played before a frame is looked at, so the state read below is the one
    // after the last event.
    for (int i = 0; i < 10; ++i) played.append(script.next());
    QTRY_COMPARE(frames.size(), played.size());
    const std::map<BenchEvent::Kind, std::string> types{{BenchEvent::Kind::status, "ORDER_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::itemStatus, "ORDER_ITEM_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::payment, "PAYMENT_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::newOrder, "NEW_ORDER"},
                                                        {BenchEvent::Kind::cancel, "ORDER_CANCELLED"}};
    // The order in which the script repeats its kinds: event 7, for example, has 7 % 5 = 2 and
    // must be a payment.
    constexpr std::array kinds{BenchEvent::Kind::status, BenchEvent::Kind::itemStatus, BenchEvent::Kind::payment,
                               BenchEvent::Kind::newOrder, BenchEvent::Kind::cancel};
    for (qsizetype i = 0; i < played.size(); ++i) {
      const BenchEvent& event = played[i];
      QCOMPARE(event.kind, kinds[static_cast<std::size_t>(i % 5)]);
      // Pairs frame i with event i, so the frames must also arrive in the order played.
      const json frame = json::parse(frames.at(i).first().toString().toStdString());
      QCOMPARE(frame.value("type", ""), types.at(event.kind));
      QCOMPARE(QString::fromStdString(frame.value("order_id", "")), event.orderId);
      // A status event's value is compared with the final state, which holds only while no later
      // event of the ten changes the same order's status.
      const json* seeded = benchSeedOrder(standIn, event.orderId);
      QVERIFY(seeded);
      if (event.kind == BenchEvent::Kind::cancel) QCOMPARE(seeded->value("status", ""), "CANCELLED");
      // Status events fall on i = 0 and i = 5; the first frame carries `item_status` and the
      // second does not.
      if (event.kind == BenchEvent::Kind::status) {
        QCOMPARE(QString::fromStdString(frame.value("status", "")), event.value);
        QCOMPARE(QString::fromStdString(seeded->value("status", "")), event.value);
        // Every other one without its lines' status: one event in ten asks the client to reload.
        QCOMPARE(frame.contains("item_status"), i % 10 == 0);
      }
      if (event.kind == BenchEvent::Kind::payment) {
        QCOMPARE(QString::fromStdString(frame.value("payment_status", "")), event.value);
        QCOMPARE(QString::fromStdString(seeded->value("payment_status", "")), event.value);
      }
      if (event.kind == BenchEvent::Kind::itemStatus) {
        QCOMPARE(QString::fromStdString(frame.value("order_item_id", "")), event.itemId);
      }
    }
    // Two new orders and two cancels: the floor keeps its size.
    QCOMPARE(corvel::devservice::activeBenchOrderCount(standIn->state()), 20);
  }
};

CORVEL_TEST(BenchSeedTest);

#include "tst_bench_seed.moc"
