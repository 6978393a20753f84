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
      if (order.value("store_id", "") != corvel::devservice::benchStoreId) continue;
      const corvel::Order read = corvel::Order::fromJson(order);
      QVERIFY(!read.items.isEmpty());
      QVERIFY(read.createdAt.isValid());
    }
  }

  void eachEventReachesTheStoreSocketAfterTheSeedHoldsIt() {
    StandIn standIn;
    corvel::devservice::seedBenchOrders(standIn->state(), 20);
    QWebSocket client;
    QSignalSpy frames(&client, &QWebSocket::textMessageReceived);
    QNetworkRequest request(standIn.wsUrl(QStringLiteral("/ws/store-demo")));
    request.setRawHeader("Authorization", "Bearer " + standIn.issueToken().toUtf8());
    client.open(request);
    QVERIFY(standIn.waitForSocket(QStringLiteral("/ws/store-demo")));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);

    BenchEventScript script(standIn.service());
    QList<BenchEvent> played;
    for (int i = 0; i < 10; ++i) played.append(script.next());
    QTRY_COMPARE(frames.size(), played.size());
    const std::map<BenchEvent::Kind, std::string> types{{BenchEvent::Kind::status, "ORDER_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::itemStatus, "ORDER_ITEM_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::payment, "PAYMENT_STATUS_UPDATED"},
                                                        {BenchEvent::Kind::newOrder, "NEW_ORDER"},
                                                        {BenchEvent::Kind::cancel, "ORDER_CANCELLED"}};
    constexpr std::array kinds{BenchEvent::Kind::status, BenchEvent::Kind::itemStatus, BenchEvent::Kind::payment,
                               BenchEvent::Kind::newOrder, BenchEvent::Kind::cancel};
    for (qsizetype i = 0; i < played.size(); ++i) {
      const BenchEvent& event = played[i];
      QCOMPARE(event.kind, kinds[static_cast<std::size_t>(i % 5)]);
      const json frame = json::parse(frames.at(i).first().toString().toStdString());
      QCOMPARE(frame.value("type", ""), types.at(event.kind));
      QCOMPARE(QString::fromStdString(frame.value("order_id", "")), event.orderId);
      const json* seeded = benchSeedOrder(standIn, event.orderId);
      QVERIFY(seeded);
      if (event.kind == BenchEvent::Kind::cancel) QCOMPARE(seeded->value("status", ""), "CANCELLED");
      if (event.kind == BenchEvent::Kind::status) {
        QCOMPARE(QString::fromStdString(frame.value("status", "")), event.value);
        QCOMPARE(QString::fromStdString(seeded->value("status", "")), event.value);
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
