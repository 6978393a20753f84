#include "app/features/orders/order_places.h"
#include "tests/support/test_main.h"

#include <QRandomGenerator>
#include <QTest>

using namespace corvel;

namespace {

Order orderWithId(const QString& id) {
  Order order;
  order.id = id;
  return order;
}

}  // namespace

// The places of a list's orders by id, through orders put first, taken out anywhere, replaced and
// brought back in their places by a reload: each answer is the one a walk of the list gives.
class OrderPlacesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void followsEveryChange_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("startSize");
    QTest::newRow("from a long list") << 7u << 300;
    QTest::newRow("from an empty list") << 11u << 0;
    QTest::newRow("from one order") << 23u << 1;
  }
  void followsEveryChange() {
    QFETCH(quint32, seed);
    QFETCH(int, startSize);
    QRandomGenerator random(seed);
    OrderList orders;
    int next = 0;
    for (; next < startSize; ++next) orders.append(orderWithId(QStringLiteral("o%1").arg(next)));
    OrderPlaces places;
    for (int step = 0; step < 600; ++step) {
      const quint32 what = random.bounded(4u);
      if (what == 3) {
        // A reload that brings every order back in its place, some of them changed.
        OrderList reloaded;
        for (qsizetype i = 0; i < orders.size(); ++i) {
          if (random.bounded(2u) == 0) {
            reloaded.appendFrom(orders, i);
          } else {
            reloaded.append(orderWithId(orders.at(i).id));
          }
        }
        places.carried(orders, reloaded);
        orders = reloaded;
      } else if (what == 0 || orders.isEmpty()) {
        orders.prepend(orderWithId(QStringLiteral("o%1").arg(next++)));
        places.prepended(orders);
      } else {
        const qsizetype at = random.bounded(static_cast<int>(orders.size()));
        const QString id = orders.at(at).id;
        QCOMPARE(places.find(orders, id), std::optional<qsizetype>(at));
        if (what == 1) {
          orders.removeAt(at);
          places.removed(orders, id);
          QVERIFY(!places.find(orders, id));
        } else {
          orders.replace(at, orderWithId(id));
          places.replaced(orders);
        }
      }
      if (step % 50 == 0) {
        for (qsizetype i = 0; i < orders.size(); ++i) QCOMPARE(places.find(orders, orders.at(i).id), std::optional<qsizetype>(i));
      }
    }
    for (qsizetype i = 0; i < orders.size(); ++i) QCOMPARE(places.find(orders, orders.at(i).id), std::optional<qsizetype>(i));
    QVERIFY(!places.find(orders, QStringLiteral("never")));
  }

  // Asked about another list than the one followed, the places index that one.
  void anotherListIsIndexedAnew() {
    OrderList first{orderWithId(QStringLiteral("a")), orderWithId(QStringLiteral("b"))};
    OrderPlaces places;
    QCOMPARE(places.find(first, QStringLiteral("b")), std::optional<qsizetype>(1));
    const OrderList second{orderWithId(QStringLiteral("b")), orderWithId(QStringLiteral("c"))};
    QCOMPARE(places.find(second, QStringLiteral("b")), std::optional<qsizetype>(0));
    QVERIFY(!places.find(second, QStringLiteral("a")));
    // Carried from a list it does not follow, it indexes the new one.
    const OrderList third{orderWithId(QStringLiteral("c")), orderWithId(QStringLiteral("d"))};
    places.carried(first, third);
    QCOMPARE(places.find(third, QStringLiteral("c")), std::optional<qsizetype>(0));
  }
};

CORVEL_TEST(OrderPlacesTest);

#include "tst_order_places.moc"
