/*
 * Checks the logic under the order queue without a screen: cutting a list of orders into table and
 * channel blocks, counting and filtering by status, the alert's texts, a table card's sums and
 * next step, the header's width rule and the choice of the alert's order. Orders are written as
 * short colon specs that orderOf turns into values, while idsOf and blockPlaces turn results back
 * into strings, so that one compare covers membership and order together. The block test also
 * carries long-lived trackers through random changes and holds them, step by step, against a
 * result worked out afresh.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/new_order_alert_overlay.h"
#include "app/features/orders/order_queue_groups.h"
#include "app/features/orders/order_texts.h"
#include "app/features/orders/table_orders_card.h"
#include "app/features/orders/table_orders_totals.h"
#include "tests/support/test_main.h"

#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>

using namespace corvel;

namespace queue_parts_tests {

// "id:table:status:payment:total", a table of "-" for none and "~" for a remote order without
// one; "r" before the table marks a remote order with that table.
Order orderOf(const QString& spec) {
  // The split keeps empty parts, so "a:" has two parts, the second one empty. That is how a spec
  // says "an empty table number" as opposed to "-", which says none.
  const QStringList parts = spec.split(QLatin1Char(':'));
  Order order;
  order.id = parts.value(0);
  order.orderNumber = order.id;
  QString table = parts.value(1, QStringLiteral("-"));
  // Both remote forms lose their first character: "r3" becomes a remote order with table "3", and
  // "~" becomes a remote order whose table text is empty. A table whose own name begins with "r"
  // can therefore not be written in a spec.
  if (table.startsWith(QLatin1Char('r')) || table == QLatin1String("~")) {
    order.isRemote = true;
    table = table.mid(1);
  }
  // The empty text left over from "~" must not count as a table, or a plain delivery order would
  // carry an empty table number.
  if (table != QLatin1String("-") && !table.isEmpty()) order.tableNumber = table;
  // This sets the optional to an empty string, which is not the same as leaving it unset: the code
  // under test has to treat a present but empty number as no table.
  if (parts.value(1) == QLatin1String("")) order.tableNumber = QString();  // an empty table number
  // Parts left out at the end take defaults, so "a:5:READY" is an order at table 5 that is ready,
  // has payment status PENDING and a total of 0.
  order.status = parts.value(2, QStringLiteral("PENDING"));
  order.paymentStatus = parts.value(3, QStringLiteral("PENDING"));
  order.totalAmount = parts.value(4, QStringLiteral("0")).toLongLong();
  // A fixed time keeps orders made from the same spec alike, however far apart they are made.
  order.createdAt = QDateTime(QDate(2025, 1, 6), QTime(8, 0));
  return order;
}

// Keeps the order of the specs, which the block and alert tests depend on: the first order of a
// table sets its block's place, and the first match decides the alert.
QList<Order> ordersOf(const QStringList& specs) {
  QList<Order> orders;
  for (const QString& spec : specs) orders.append(orderOf(spec));
  return orders;
}

// A template, because results come both as QList<Order> and as OrderList; it needs no more than
// iteration over orders.
template <typename Orders>
QStringList idsOf(const Orders& orders) {
  QStringList ids;
  for (const Order& order : orders) ids.append(order.id);
  return ids;
}

// The blocks as "card key=places".
QStringList blockPlaces(const QList<OrderQueueBlock>& blocks) {
  // Key and places go into the text together, so two block lists are equal only when the blocks,
  // their order and each block's places all agree.
  QStringList shown;
  for (const OrderQueueBlock& block : blocks) {
    QStringList places;
    for (const qsizetype place : block.places) places.append(QString::number(place));
    shown.append(block.cardKey() + QLatin1Char('=') + places.join(QLatin1Char(',')));
  }
  return shown;
}

// The name comes in as UTF-8 bytes because the tests use Vietnamese dish names in plain literals.
OrderItem itemOf(qint64 quantity, const char* name) {
  OrderItem item;
  item.quantity = quantity;
  item.name = QString::fromUtf8(name);
  return item;
}

// The queue's blocks and filters, the order texts, the table card's sums and steps, and the
// order the alert shows.
class OrderQueuePartsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls a slot ending in _data before the test of the same name and then runs that test
  // once for each row. QFETCH finds a column by name and needs the exact type given to addColumn,
  // so change the two together.
  void ordersGoToTheirBlocks_data() {
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("blocks");  // "card key=ids"
    // Order d is fourth in the list but joins the block that a opened, and that block stays first.
    // Blocks follow the first order of each table or channel: 5, the counter, 2, delivery.
    QTest::newRow("tables, counter and delivery in order of first orders")
        << QStringList{"a:5", "b:-", "c:2", "d:5", "e:~"}
        << QStringList{"khoi:5=a,d", "kenh:At the counter=b", "khoi:2=c", "kenh:Delivery=e"};
    // Being remote outweighs the table: a has table 3 but lands in the delivery block, and b, at
    // the same table, opens a table block of its own.
    QTest::newRow("a remote order with a table goes to delivery")
        << QStringList{"a:r3", "b:3"} << QStringList{"kenh:Delivery=a", "khoi:3=b"};
    QTest::newRow("an empty table number at the counter") << QStringList{"a:"} << QStringList{"kenh:At the counter=a"};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
  }
  void ordersGoToTheirBlocks() {
    QFETCH(QStringList, orders);
    QFETCH(QStringList, blocks);
    QStringList got;
    // The expected keys spell out English labels, such as "kenh:Delivery", since a channel block's
    // key contains its label. Another language here would change the keys.
    for (const OrderQueueGroup& group : groupOrdersForQueue(ordersOf(orders), AppLocalizationsEn())) {
      // Exactly one of the two is set: a block belongs to a table or to a channel. Both set and
      // both missing fail alike.
      QVERIFY(group.tableNumber.has_value() != group.channelLabel.has_value());
      got.append(group.cardKey() + QLatin1Char('=') + idsOf(group.orders).join(QLatin1Char(',')));
    }
    QCOMPARE(got, blocks);
  }

  // value() gives a default group when a block is missing, so too short a result fails the compare
  // instead of reading past the end of the list.
  void theChannelLabelsFollowTheLanguage() {
    const QList<OrderQueueGroup> groups = groupOrdersForQueue(ordersOf({"a:-", "b:~"}), AppLocalizationsVi());
    QCOMPARE(groups.value(0).channelLabel, std::optional(QStringLiteral("Tại quầy")));
    QCOMPARE(groups.value(1).channelLabel, std::optional(QStringLiteral("Giao hàng")));
  }

  // The blocks and counts followed from list to list are those of a fresh look at each list, over
  // the changes the store's events make (an order changed in place, moved to another table, new at
  // the front, gone from anywhere) and over reloads and a change of language.
  void followedBlocksAndCountsAreThoseOfAFreshLook() {
    // The seed is fixed, so a failure reported at some step comes back at that same step in the
    // next run.
    QRandomGenerator random(20261217);
    const QStringList tables{"1", "2", "3", "-", "~"};
    // The lower-case "pending" is there on purpose: the running counts must fold case the way the
    // filters do, or the two drift apart as soon as such an order appears.
    const QStringList statuses{"PENDING", "PREPARING", "READY", "pending"};
    // The number goes in first, then one call fills table and status together. Order 4 at the
    // counter, ready, becomes "o4:-:READY".
    const auto anOrder = [&](int id) {
      return orderOf(QStringLiteral("o%1:%2:%3").arg(id).arg(tables[random.bounded(tables.size())],
                                                             statuses[random.bounded(statuses.size())]));
    };
    const AppLocalizationsEn en;
    const AppLocalizationsVi vi;
    // Both trackers live outside the loop, because what they carry over from one list to the next
    // is what is being tested. Made anew in each step, they would have nothing to carry.
    QueueBlocks blocks;
    OrderTally<QueueFilterCounts> counts(queueFilterCountsOf);
    OrderList orders;
    int next = 0;
    for (int step = 0; step < 400; ++step) {
      // The list as it was before this step's change, needed below to ask what changed between the
      // two.
      const OrderList before = orders;
      // An empty list can only grow, since the other changes pick an existing order at random and
      // there would be none. Otherwise 0 to 5 are equally likely, with 2 and 3 sharing the code
      // that picks a place.
      const int kind = orders.isEmpty() ? 0 : random.bounded(6);
      QString what;
      if (kind == 0) {
        what = QStringLiteral("new at the front");
        orders.prepend(anOrder(next++));
      } else if (kind == 1) {
        what = QStringLiteral("new at the end");
        orders.append(anOrder(next++));
      } else if (kind == 2 || kind == 3) {
        // A change in place: another status, or another table.
        const qsizetype at = random.bounded(int(orders.size()));
        Order changed = orders.at(at);
        if (kind == 2) {
          what = QStringLiteral("status changed");
          changed.status = statuses[random.bounded(statuses.size())];
        } else {
          what = QStringLiteral("table changed");
          // A whole new order takes the place, and then the old id is put back. Order o4 may so
          // get another table, status and order number while it still counts as o4.
          changed = anOrder(next++);
          changed.id = orders.at(at).id;
        }
        orders.replace(at, changed);
      } else if (kind == 4) {
        what = QStringLiteral("gone");
        // The id is copied out first, because the order it is read from is the one being removed
        // while the predicate still compares against it.
        const QString id = orders.at(random.bounded(int(orders.size()))).id;
        orders.removeIf([&id](const Order& order) { return order.id == id; });
      } else {
        what = QStringLiteral("reloaded");
        // The same orders in a newly built list: as far as its orders go, nothing has changed, and
        // the trackers must come to that result too.
        orders = OrderList(QList<Order>(orders.begin(), orders.end()));
      }
      // The change says that the old range from first to lastEnd became the new range from first
      // to nextEnd. An order put before five others could give first 0, lastEnd 0 and nextEnd 1.
      const OrderListChange change = changeBetween(before, orders);
      QVERIFY(change.first <= change.lastEnd && change.first <= change.nextEnd);
      // What follows the changed range has to be equally long in both lists. In the case of five
      // orders and one put in front, that is 5 − 0 on one side and 6 − 1 on the other.
      QCOMPARE(before.size() - change.lastEnd, orders.size() - change.nextEnd);

      // Steps 96, 193, 290 and 387 ask in Vietnamese and the step after each goes back to English,
      // so channel labels kept from the step before would show up as wrong keys in both
      // directions.
      const AppLocalizations& l10n = step % 97 == 96 ? static_cast<const AppLocalizations&>(vi) : en;
      QVERIFY2(blockPlaces(blocks.of(orders, l10n)) == blockPlaces(blocksOfQueue(orders, l10n)),
               qPrintable(QStringLiteral("step %1: %2").arg(step).arg(what)));
      // Each running count is held against the length of the filtered list, so the counting and
      // the filtering cannot come to differ on which orders belong to a filter.
      const QueueFilterCounts& counted = counts.over(orders);
      for (const QueueFilter filter : {QueueFilter::all, QueueFilter::pending, QueueFilter::preparing}) {
        QCOMPARE(counted.in(filter), qsizetype(ordersInQueueFilter(orders, filter).size()));
      }
      // Now and then most of the list goes: the queue empties.
      if (step % 50 == 49) orders = OrderList();
    }
  }

  // Orders a and c are both pending despite the difference in case, b alone is in preparation, and
  // d, being ready, is counted under "all" and in neither of the other two.
  void filtersCountAndKeepTheUpperCasedStatus() {
    const OrderList orders = ordersOf({"a:1:pending", "b:1:PREPARING", "c:2:PENDING", "d:2:READY"});
    QCOMPARE(countInQueueFilter(orders, QueueFilter::all), 4);
    QCOMPARE(idsOf(ordersInQueueFilter(orders, QueueFilter::pending)), (QStringList{"a", "c"}));
    QCOMPARE(idsOf(ordersInQueueFilter(orders, QueueFilter::preparing)), QStringList{"b"});
  }

  // The items column cuts the same list of three to length, so the rows differ in the number of
  // items while the first item stays 2× Phở.
  void theOrderTexts_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("items");  // the first n of 2 × Phở, 1 × Trà đá, 1 × Bánh
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("line");
    QTest::newRow("three items") << "a:5:PENDING:PENDING:95000" << 3 << "Table 5"
                                 << "2× Phở +2 items"
                                 << "2× Phở +2 items — 95.000đ";
    // Two items are both written out. The short form, "+2 items" after the first, is for the row
    // with three.
    QTest::newRow("two items") << "a:-:PENDING:PENDING:65000" << 2 << "At the counter"
                               << "2× Phở · 1× Trà đá"
                               << "2× Phở · 1× Trà đá — 65.000đ";
    // The alert names the table even for a remote order, whereas the queue puts the same order
    // into the delivery block.
    QTest::newRow("remote with a table: the table") << "a:r3:PENDING:PENDING:1000" << 1 << "Table 3"
                                                    << "2× Phở"
                                                    << "2× Phở — 1.000đ";
    // Without items the summary is empty, and the line must then drop the dash as well and show
    // the amount alone.
    QTest::newRow("no items: the money only") << "a:~:PENDING:PENDING:45000" << 0 << "Delivery"
                                              << ""
                                              << "45.000đ";
  }
  void theOrderTexts() {
    QFETCH(QString, order);
    QFETCH(int, items);
    QFETCH(QString, place);
    QFETCH(QString, summary);
    QFETCH(QString, line);
    Order value = orderOf(order);
    const QList<OrderItem> all{itemOf(2, "Phở"), itemOf(1, "Trà đá"), itemOf(1, "Bánh")};
    // mid(0, 0) gives an empty list, which is how the row without items is made.
    value.items = all.mid(0, items);
    const AppLocalizationsEn en;
    QCOMPARE(alertPlaceLabel(value, en), place);
    QCOMPARE(alertItemSummary(value, en), summary);
    QCOMPARE(alertSummaryLine(value, en), line);
  }

  // Four items: the first is written out and the other three are counted, with the Vietnamese
  // words for both the count and the table.
  void theVietnameseItemCount() {
    Order value = orderOf("a:5");
    value.items = {itemOf(1, "Phở"), itemOf(1, "Trà"), itemOf(1, "Bánh"), itemOf(1, "Chè")};
    QCOMPARE(alertItemSummary(value, AppLocalizationsVi()), QStringLiteral("1× Phở +3 món"));
    QCOMPARE(alertPlaceLabel(value, AppLocalizationsVi()), QStringLiteral("Bàn 5"));
  }

  // Each row gives a card's orders and what follows from them: the next step and the orders it
  // moves, the sum still to pay, the orders that can be cancelled, the status and total of the
  // block, and whether it is all paid.
  void aTablesSumsAndSteps_data() {
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("step");  // empty: none
    QTest::addColumn<QStringList>("moved");
    QTest::addColumn<qint64>("unpaid");
    QTest::addColumn<QStringList>("cancellable");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<bool>("allPaid");
    // The block shows its least advanced status, PENDING, and the step takes only p on to
    // PREPARING; r is further along and stays. Both are unpaid, so 100 + 200 = 300 is due.
    QTest::newRow("pending and ready: accept moves only the pending one")
        << QStringList{"p:5:PENDING:PENDING:100", "r:5:READY:PENDING:200"} << "PREPARING" << QStringList{"p"}
        << qint64(300) << QStringList{"p", "r"} << "PENDING" << qint64(300) << false;
    // Payment and progress are independent: with both orders paid nothing is due or cancellable,
    // yet a still has a step to READY and the block total stays 150.
    QTest::newRow("preparing and ready: ready")
        << QStringList{"a:5:PREPARING:PAID:100", "b:5:READY:PAID:50"} << "READY" << QStringList{"a"} << qint64(0)
        << QStringList{} << "PREPARING" << qint64(150) << true;
    // The unpaid sum leaves out the paid 10 and the block total includes it: 100 against 110. One
    // unpaid order is enough for the card not to be all paid.
    QTest::newRow("all ready: complete") << QStringList{"a:5:READY:PENDING:100", "b:5:COMPLETED:PAID:10"} << "COMPLETED"
                                         << QStringList{"a"} << qint64(100) << QStringList{"a"} << "READY"
                                         << qint64(110) << false;
    // The cancelled 30 is left out of both sums, so 70 remains. The completed order can still be
    // paid but no longer cancelled.
    QTest::newRow("done or cancelled: no step; completed unpaid is in pay all, not cancellable")
        << QStringList{"a:5:COMPLETED:PENDING:70", "b:5:CANCELLED:PENDING:30"} << "" << QStringList{} << qint64(70)
        << QStringList{} << "READY" << qint64(70) << false;
    // With each order cancelled there is nothing to sum, and although b is marked PAID, the card
    // does not count as paid.
    QTest::newRow("all cancelled") << QStringList{"a:5:CANCELLED:PENDING:70", "b:5:CANCELLED:PAID:30"} << ""
                                   << QStringList{} << qint64(0) << QStringList{} << "CANCELLED" << qint64(0) << false;
    // Unlike the queue filters, the card compares exactly: "pending" has no next step, and "paid"
    // is not PAID, so the 40 is still due.
    QTest::newRow("statuses are exact: lower case is not pending")
        << QStringList{"a:5:pending:paid:40"} << "" << QStringList{} << qint64(40) << QStringList{"a"} << "PENDING"
        << qint64(40) << false;
  }
  void aTablesSumsAndSteps() {
    QFETCH(QStringList, orders);
    QFETCH(QString, step);
    QFETCH(QStringList, moved);
    QFETCH(qint64, unpaid);
    QFETCH(QStringList, cancellable);
    QFETCH(QString, status);
    QFETCH(qint64, block);
    QFETCH(bool, allPaid);
    const OrderList list = ordersOf(orders);
    const std::optional<QString> next = nextWholeTableStatus(list);
    // No step comes back as an unset optional and is written here as an empty string. That string
    // is then passed on as the step below, where it must move no order.
    QCOMPARE(next.value_or(QString()), step);
    QCOMPARE(idsOf(ordersForWholeTableStep(list, step)), moved);
    QCOMPARE(unpaidTotalOfCard(list), unpaid);
    QCOMPARE(idsOf(openUnpaidOrdersOfCard(list)), cancellable);
    QCOMPARE(blockStatusOfCard(list), status);
    QCOMPARE(blockTotalOfCard(list), block);
    QCOMPARE(allOrdersPaid(list), allPaid);
  }

  void theHeaderRule_data() {
    QTest::addColumn<qreal>("available");
    QTest::addColumn<qreal>("title");
    QTest::addColumn<qreal>("subtitle");
    QTest::addColumn<bool>("narrow");
    // 400 − 88 − 80 − 100 = 132 against 60% of the subtitle.
    QTest::newRow("just room") << 400.0 << 80.0 << 220.0 << false;
    // One more pixel of subtitle asks for 221 × 0.6 = 132.6, more than the 132 that are left.
    // Needing exactly 132 still counts as room.
    QTest::newRow("just too narrow") << 400.0 << 80.0 << 221.0 << true;
    // A long title counts as 30% of the width: 400 − 88 − 120 − 100 = 92.
    QTest::newRow("a long title is capped") << 400.0 << 500.0 << 153.0 << false;
    // 154 × 0.6 = 92.4 is over the 92 left, while 153 in the row before needs 91.8 and fits.
    QTest::newRow("capped, too narrow") << 400.0 << 500.0 << 154.0 << true;
  }
  void theHeaderRule() {
    QFETCH(qreal, available);
    QFETCH(qreal, title);
    QFETCH(qreal, subtitle);
    QFETCH(bool, narrow);
    QCOMPARE(tableHeaderIsNarrow(available, title, subtitle), narrow);
  }

  // Each row gives the alert's order id, the state of the live orders and the order of the last
  // card, then expects the order to show and what is remembered as last afterwards.
  void theAlertsOrder_data() {
    QTest::addColumn<QString>("alert");  // empty: none
    QTest::addColumn<QString>("state");  // data, loading, failed (with the list kept)
    QTest::addColumn<QStringList>("live");
    QTest::addColumn<QString>("last");   // the last card's order id; empty: none
    QTest::addColumn<QString>("shown");  // empty: none
    QTest::addColumn<QString>("lastAfter");
    QTest::newRow("a pending order") << "a"
                                     << "data" << QStringList{"a:1:PENDING"} << ""
                                     << "a"
                                     << "a";
    QTest::newRow("lower case pending shows") << "a"
                                              << "data" << QStringList{"a:1:pending"} << ""
                                              << "a"
                                              << "a";
    QTest::newRow("already preparing: nothing") << "a"
                                                << "data" << QStringList{"a:1:PREPARING"} << ""
                                                << ""
                                                << "";
    // Two orders share the id. The search ends at the first, which is ready, so the pending one
    // behind it does not bring the card up.
    QTest::newRow("the first match decides") << "a"
                                             << "data" << QStringList{"a:1:READY", "a:1:PENDING"} << ""
                                             << ""
                                             << "";
    // The event can arrive before the list holds its order. Until then the previous card stays,
    // provided its own order is still pending in the list.
    QTest::newRow("not listed yet: the previous card stays") << "b"
                                                             << "data" << QStringList{"a:1:PENDING"} << "a"
                                                             << "a"
                                                             << "a";
    QTest::newRow("not listed yet, the previous one accepted: nothing") << "b"
                                                                        << "data" << QStringList{"a:1:PREPARING"} << "a"
                                                                        << ""
                                                                        << "";
    QTest::newRow("listed now: the new card") << "b"
                                              << "data" << QStringList{"b:2:PENDING", "a:1:PENDING"} << "a"
                                              << "b"
                                              << "b";
    // Here the alert's order is the one last shown, so its absence means it is gone, not that it
    // is yet to come. The other pending order does not take its place.
    QTest::newRow("the alert's order left the list") << "a"
                                                     << "data" << QStringList{"b:2:PENDING"} << "a"
                                                     << ""
                                                     << "";
    QTest::newRow("loading: nothing") << "a"
                                      << "loading" << QStringList{} << "a"
                                      << ""
                                      << "";
    QTest::newRow("failed with the list kept: nothing") << "a"
                                                        << "failed" << QStringList{"a:1:PENDING"} << "a"
                                                        << ""
                                                        << "";
    QTest::newRow("no alert") << ""
                              << "data" << QStringList{"a:1:PENDING"} << "a"
                              << ""
                              << "";
  }
  void theAlertsOrder() {
    QFETCH(QString, alert);
    QFETCH(QString, state);
    QFETCH(QStringList, live);
    QFETCH(QString, last);
    QFETCH(QString, shown);
    QFETCH(QString, lastAfter);
    using Value = platform::AsyncValue<OrderList>;
    Value value = Value::data(ordersOf(live));
    if (state == QLatin1String("loading")) value = Value::loading();
    if (state == QLatin1String("failed")) {
      // The failure carries the earlier list along, so hasValue() is true. The row then shows that
      // a kept list is not enough for a card: the state itself must be data.
      value = Value::failure(std::runtime_error("offline")).copyWithPrevious(Value::data(ordersOf(live)));
      QVERIFY(value.hasValue());
    }
    std::optional<Order> lastOrder;
    // The spec stops after the table, so the last card's order starts out as pending.
    if (!last.isEmpty()) lastOrder = orderOf(last + QStringLiteral(":1"));
    const std::optional<QString> alertId = alert.isEmpty() ? std::nullopt : std::optional(alert);
    // lastOrder goes in and may come out changed: the function sets it to the order it shows and
    // clears it when it shows none, which the compares below check along with the result.
    const std::optional<Order> result = currentAlertOrder(alertId, value, lastOrder);
    QCOMPARE(result ? result->id : QString(), shown);
    QCOMPARE(lastOrder ? lastOrder->id : QString(), lastAfter);
  }
};

CORVEL_TEST(OrderQueuePartsTest);

}  // namespace queue_parts_tests

#include "tst_order_queue_parts.moc"
