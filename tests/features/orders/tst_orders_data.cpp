#include "app/core/json/json_reader.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order.h"
#include "app/features/orders/orders_in_range_provider.h"
#include "app/features/orders/orders_repository.h"
#include "app/services/store_events.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using corvel::test::verifyListCount;
using nlohmann::json;

namespace {

QStringList idsOf(const QList<Order>& orders) {
  QStringList ids;
  for (const Order& order : orders) ids.push_back(order.id);
  return ids;
}

json orderJson(const char* id) { return {{"id", id}, {"created_at", "2025-03-01T08:15:00Z"}}; }

}  // namespace

// An order and its items as the service sends them.
class OrderModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsTheDefaults() {
    const Order order = Order::fromJson(
        {{"id", "o1"}, {"created_at", "2025-03-01T08:15:00Z"}, {"items", json::array({{{"id", "i1"}}})}});
    QCOMPARE(order.id, QStringLiteral("o1"));
    QCOMPARE(order.status, QStringLiteral("PENDING"));
    QCOMPARE(order.paymentStatus, QStringLiteral("PENDING"));
    QVERIFY(order.isPending());
    QCOMPARE(order.createdAt, QDateTime(QDate(2025, 3, 1), QTime(8, 15), Qt::UTC));
    QCOMPARE(order.items.size(), 1);
    QCOMPARE(order.items[0].quantity, 1);
    QCOMPARE(order.items[0].status, QStringLiteral("PENDING"));
    QVERIFY(Order::fromJson({{"id", "o2"}, {"created_at", "2025-03-01T08:15:00"}}).items.isEmpty());
  }

  void readsTheSentValues() {
    const Order order =
        Order::fromJson({{"id", "o1"},
                         {"status", "pending"},
                         {"payment_status", "PAID"},
                         {"created_at", "2025-03-01T15:15:00+07:00"},
                         {"items", json::array({{{"id", "i1"}, {"quantity", 3}, {"status", "READY"}}})}});
    QVERIFY(!order.isPending());
    QCOMPARE(order.paymentStatus, QStringLiteral("PAID"));
    QCOMPARE(order.createdAt.toUTC().time(), QTime(8, 15));
    QCOMPARE(order.items[0], (OrderItem{QStringLiteral("i1"), 3, QStringLiteral("READY")}));
  }

  void aWrongValueFailsTheRead_data() {
    QTest::addColumn<json>("value");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("key");
    const json at = "2025-03-01T08:15:00Z";
    QTest::newRow("no id") << json{{"created_at", at}} << "Order"
                           << "id";
    QTest::newRow("id a number") << json{{"id", 5}, {"created_at", at}} << "Order"
                                 << "id";
    QTest::newRow("no created_at") << json{{"id", "o1"}} << "Order"
                                   << "created_at";
    QTest::newRow("created_at no date") << json{{"id", "o1"}, {"created_at", "soon"}} << "Order"
                                        << "created_at";
    QTest::newRow("created_at impossible") << json{{"id", "o1"}, {"created_at", "2025-02-30T08:00:00Z"}} << "Order"
                                           << "created_at";
    QTest::newRow("created_at a number") << json{{"id", "o1"}, {"created_at", 1740816900}} << "Order"
                                         << "created_at";
    QTest::newRow("status a number") << json{{"id", "o1"}, {"created_at", at}, {"status", 1}} << "Order"
                                     << "status";
    QTest::newRow("payment_status a bool")
        << json{{"id", "o1"}, {"created_at", at}, {"payment_status", true}} << "Order"
        << "payment_status";
    QTest::newRow("items an object") << json{{"id", "o1"}, {"created_at", at}, {"items", json::object()}} << "Order"
                                     << "items";
    QTest::newRow("an item a text") << json{{"id", "o1"}, {"created_at", at}, {"items", json::array({"i1"})}}
                                    << "OrderItem"
                                    << "";
    QTest::newRow("an item without id") << json{{"id", "o1"},
                                                {"created_at", at},
                                                {"items", json::array({{{"quantity", 1}}})}}
                                        << "OrderItem"
                                        << "id";
    QTest::newRow("quantity a decimal") << json{{"id", "o1"},
                                                {"created_at", at},
                                                {"items", json::array({{{"id", "i1"}, {"quantity", 2.0}}})}}
                                        << "OrderItem"
                                        << "quantity";
    QTest::newRow("not an object") << json::array() << "Order"
                                   << "";
  }
  void aWrongValueFailsTheRead() {
    QFETCH(json, value);
    QFETCH(QString, model);
    QFETCH(QString, key);
    verifyFormatError([&] { return Order::fromJson(value); }, model, key);
  }
};

// The order lists on the stand-in: their paths and queries, and their replies' shapes.
class OrdersRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void activeOrdersAreTheStoresOpenOnes() {
    const QList<Order> orders =
        runTask(fx->container->read(ordersRepositoryProvider)->fetchActiveOrders(QStringLiteral("store-demo")));
    QVERIFY(!orders.isEmpty());
    for (const Order& order : orders) {
      QVERIFY(order.status != QLatin1String("COMPLETED") && order.status != QLatin1String("CANCELLED"));
    }
    QCOMPARE(fx->service().requests().last().path, QStringLiteral("/stores/store-demo/orders/pending"));
  }

  // The key of the range provider: from before the first bar, to up to a second one; each is sent
  // only when not empty.
  void theRangeKeyGivesTheQuery_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("query");
    QTest::newRow("both") << "2025-03-01|2025-03-31"
                          << "from=2025-03-01&to=2025-03-31";
    QTest::newRow("only to") << "|2025-03-31"
                             << "to=2025-03-31";
    QTest::newRow("neither") << "|"
                             << "";
    QTest::newRow("no bar") << "2025-03-01"
                            << "from=2025-03-01";
    QTest::newRow("a third part") << "2025-03-01|2025-03-02|x"
                                  << "from=2025-03-01&to=2025-03-02";
  }
  void theRangeKeyGivesTheQuery() {
    QFETCH(QString, key);
    QFETCH(QString, query);
    fx->service().queueReplies("GET", QStringLiteral("/stores/store-demo/orders"),
                               {Reply::json({{"orders", json::array({orderJson("r1")})}})});
    const QList<Order> orders = runTask(fx->container->future(ordersInRangeProvider(key)));
    QCOMPARE(idsOf(orders), QStringList{QStringLiteral("r1")});
    const auto sent = fx->service().requestsTo("GET", QStringLiteral("/stores/store-demo/orders"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].query.toString(), query);
  }

  void theStandInAnswersTodaysRange() {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QList<Order> orders = runTask(fx->container->future(ordersInRangeProvider(today + '|' + today)));
    QVERIFY(!orders.isEmpty());
  }

  void replyShapes_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<json>("reply");
    QTest::addColumn<int>("count");  // -1: fails
    QTest::newRow("active: a list") << true << json{orderJson("a1"), orderJson("a2")} << 2;
    QTest::newRow("active: an object") << true << json{{"orders", json::array()}} << -1;
    QTest::newRow("active: an element not an object") << true << json{orderJson("a1"), 5} << -1;
    QTest::newRow("range: no orders key") << false << json::object() << 0;
    QTest::newRow("range: a list") << false << json::array({orderJson("a1")}) << -1;
    QTest::newRow("range: a bad order") << false << json{{"orders", json::array({json{{"id", "x"}}})}} << -1;
  }
  void replyShapes() {
    QFETCH(bool, active);
    QFETCH(json, reply);
    QFETCH(int, count);
    const QString path =
        active ? QStringLiteral("/stores/store-demo/orders/pending") : QStringLiteral("/stores/store-demo/orders");
    fx->service().queueReplies("GET", path, {Reply::json(reply)});
    const std::shared_ptr<OrdersRepository> repository = fx->container->read(ordersRepositoryProvider);
    verifyListCount(
        [&] {
          return runTask(active ? repository->fetchActiveOrders(QStringLiteral("store-demo"))
                                : repository->fetchOrdersInRange(QStringLiteral("store-demo"), QString(), QString()));
        },
        count);
  }
};

// The live order list: empty without a staff member, loaded again when the socket connects, and
// kept through a reload that fails.
class LiveOrdersTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT
  const QString pendingPath = QStringLiteral("/stores/store-demo/orders/pending");

  int pendingRequests() const { return fx->service().requestsTo("GET", pendingPath).size(); }
  void setSocket(WsConnectionState state) { fx->container->notifier(storeSocketStateProvider).set(state); }

 private Q_SLOTS:
  void emptyAndQuietWithoutAStaffMember() {
    fx->setCurrentStaff(std::nullopt);
    QCOMPARE(runTask(fx->container->future(liveOrdersProvider)), QList<Order>{});
    QCOMPARE(pendingRequests(), 0);
  }

  void theStoresListReloadsWhenTheSocketConnects() {
    QList<platform::AsyncValue<QList<Order>>> states;
    auto subscription = fx->container->listen(
        liveOrdersProvider,
        [&states](const auto&, const platform::AsyncValue<QList<Order>>& next) { states.push_back(next); });
    const QList<Order> first = runTask(fx->container->future(liveOrdersProvider));
    QVERIFY(!first.isEmpty());
    QCOMPARE(pendingRequests(), 1);

    fx->service().queueReplies("GET", pendingPath, {Reply::json(json::array({orderJson("fresh")}))});
    states.clear();
    setSocket(WsConnectionState::connecting);
    setSocket(WsConnectionState::connected);
    QTRY_COMPARE(pendingRequests(), 2);
    QTRY_VERIFY(!states.isEmpty() && states.last().isData());
    QCOMPARE(idsOf(states.last().value()), QStringList{QStringLiteral("fresh")});
    // No state of the reload went without a list.
    for (const auto& state : states) QVERIFY(state.hasValue());

    // Connected again without another state between: nothing.
    setSocket(WsConnectionState::connected);
    QCoreApplication::processEvents();
    QCOMPARE(pendingRequests(), 2);
  }

  void aFailedReloadKeepsTheList() {
    const QList<Order> first = runTask(fx->container->future(liveOrdersProvider));
    fx->service().queueReplies("GET", pendingPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    runTask(fx->container->notifier(liveOrdersProvider).reloadLiveOrders());
    const platform::AsyncValue<QList<Order>> state = fx->container->read(liveOrdersProvider);
    QVERIFY(state.isData());
    QCOMPARE(state.value(), first);
  }

  void aFailedReloadWithoutAListIsTheError() {
    fx->service().queueReplies("GET", pendingPath,
                               {Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no")),
                                Reply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("no"))});
    auto subscription = fx->container->listen(liveOrdersProvider, [](const auto&, const auto&) {});
    QTRY_VERIFY(fx->container->read(liveOrdersProvider).hasError());
    runTask(fx->container->notifier(liveOrdersProvider).reloadLiveOrders());
    QVERIFY(fx->container->read(liveOrdersProvider).hasError());
  }
};

CORVEL_TEST(OrderModelTest);
CORVEL_TEST(OrdersRepositoryTest);
CORVEL_TEST(LiveOrdersTest);

#include "tst_orders_data.moc"
