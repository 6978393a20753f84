/*
 * Checks how orders become the kitchen's dish lines. Orders built by makeOrder go through the
 * grouping functions, and describe turns the resulting lines into plain text that the data tables
 * can spell out. The fresh grouping is checked against those tables first and then serves as the
 * measure for KitchenBoardBuilder, which carries state from one build to the next and must still
 * give an equal board. Where a change did not reach a line, the builder must also hand back the
 * same portion storage. The last test covers the item statuses laid over a list of orders.
 */
#include "app/features/kitchen/kitchen_grouping.h"
#include "tests/support/test_main.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <array>

using namespace corvel;

namespace {

// One order line of a test order: id, dish name, status, quantity, option names and note.
struct TestLine {
  // The id and name are bare pointers, so their bytes must stay alive until makeOrder has copied
  // them into strings. Literals do; built names need an owner.
  const char* id;
  const char* name;
  // The defaults describe one open portion without options or note, so a table row spells out only
  // what its case is about.
  const char* status = "PENDING";
  qint64 quantity = 1;
  QStringList options = {};
  std::optional<QString> note = std::nullopt;
};

// An order created at 08:mm UTC on one day, its order number its id upper-cased, at table 5 unless told.
Order makeOrder(const char* id, const char* status, int minute, QList<TestLine> items, bool remote = false,
                std::optional<QString> table = QStringLiteral("5")) {
  Order order;
  order.id = QString::fromLatin1(id);
  order.orderNumber = order.id.toUpper();
  order.status = QString::fromLatin1(status);
  // The minute must lie between 0 and 59: QTime(8, 60) is invalid and would leave the order
  // without a time to sort by.
  order.createdAt = QDateTime(QDate(2025, 3, 1), QTime(8, minute), Qt::UTC);
  order.isRemote = remote;
  order.tableNumber = std::move(table);
  for (const TestLine& line : items) {
    OrderItem item;
    item.id = QString::fromLatin1(line.id);
    // Dish names carry Vietnamese letters and are read as UTF-8. Ids and statuses are read as
    // Latin-1, so they must keep to plain letters.
    item.name = QString::fromUtf8(line.name);
    item.status = QString::fromLatin1(line.status);
    item.quantity = line.quantity;
    item.note = line.note;
    for (const QString& name : line.options) item.options.push_back(OrderItemOption{name});
    order.items.push_back(item);
  }
  return order;
}

// A line as "name [options] note: portion portion …", a portion as "item@order×qty table".
QStringList describe(const QList<KitchenDishLine>& lines) {
  // The text leaves out the line's key and the portions' creation times; tests that care about
  // those compare them separately or compare whole boards.
  QStringList out;
  for (const KitchenDishLine& line : lines) {
    // A line without a note keeps the blank before the colon, so it reads "Phở [] : …" in the
    // tables.
    QString text = line.name + " [" + line.options.join(',') + "] " + line.note + ':';
    for (const KitchenPortion& portion : line.portions) {
      // Only a missing table prints as "-". An empty table name that slipped through the grouping
      // would show as two blanks in a row and fail the comparison.
      text += ' ' + portion.itemId + '@' + portion.orderNumber + QStringLiteral("×") +
              QString::number(portion.quantity) + ' ' + portion.tableNumber.value_or(QStringLiteral("-")) + ' ' +
              portion.status;
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace

// The class has no fields: each test makes its own orders and builders, so the tests can run alone
// or in another order.
class KitchenGroupingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void ordersBecomeDishLines_data() {
    // The columns lines and preview hold text as describe writes it. The column itemsToMake is a
    // sum of quantities, not a number of portions.
    QTest::addColumn<QList<Order>>("orders");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("waiting");
    QTest::addColumn<int>("itemsToMake");
    QTest::addColumn<QStringList>("preview");

    QTest::newRow("nothing") << QList<Order>{} << QStringList{} << 0 << 0 << QStringList{};
    // Orders not yet accepted put nothing on the board and are only counted. The preview groups
    // them by the same rules, so two orders for Phở share one line there.
    QTest::newRow("only waiting orders") << QList<Order>{makeOrder("a", "PENDING", 1, {{"a1", "Phở"}}),
                                                         makeOrder("b", "PENDING", 2, {{"b1", "Phở", "PENDING", 2}})}
                                         << QStringList{} << 2 << 0
                                         << QStringList{"Phở [] : a1@A×1 5 PENDING b1@B×2 5 PENDING"};
    // READY and CANCELLED lines leave nothing to cook, so the order adds neither to the count nor
    // to the preview, and the board does not report that it is only waiting.
    QTest::newRow("a waiting order with nothing left to cook is not counted")
        << QList<Order>{makeOrder("a", "PENDING", 1, {{"a1", "Phở", "READY"}, {"a2", "Trà", "CANCELLED"}})}
        << QStringList{} << 0 << 0 << QStringList{};
    // The trailing blank in "Phở " and the blank option vanish, and a1 and b1 meet in one line
    // although their options are listed in opposite order. The text shows the options in a1's
    // order. The note alone sets b2 apart.
    QTest::newRow("names, options and notes trimmed; option order and blanks do not matter")
        << QList<Order>{makeOrder("a", "PREPARING", 1, {{"a1", "Phở ", "PENDING", 1, {"Tái", " Ít hành", " "}}}),
                        makeOrder("b", "PREPARING", 2,
                                  {{"b1", "Phở", "PREPARING", 1, {"Ít hành", "Tái"}},
                                   {"b2", "Phở", "PENDING", 1, {"Tái", "Ít hành"}, QStringLiteral("không cay")}})}
        << QStringList{"Phở [Tái,Ít hành] : a1@A×1 5 PENDING b1@B×1 5 PREPARING",
                       "Phở [Tái,Ít hành] không cay: b2@B×1 5 PENDING"}
        << 0 << 3 << QStringList{};
    // A READY order still brings its open line a1, while COMPLETED and CANCELLED orders bring
    // nothing even with open lines. Order a was given table 5 but is remote, and d has an empty
    // table name; both end up without a table.
    QTest::newRow("remote orders have no table; done and finished lines are left out")
        << QList<Order>{makeOrder("a", "READY", 1, {{"a1", "Cơm", "PENDING"}, {"a2", "Cơm", "READY"}}, true),
                        makeOrder("b", "COMPLETED", 0, {{"b1", "Cơm"}}),
                        makeOrder("c", "CANCELLED", 0, {{"c1", "Cơm"}}),
                        makeOrder("d", "PREPARING", 3, {{"d1", "Cơm"}}, false, QString())}
        << QStringList{"Cơm [] : a1@A×1 - PENDING d1@D×1 - PENDING"} << 0 << 2 << QStringList{};
    // The order status "pending" in lower case does not make the order a waiting one: it is
    // grouped on the board. The item's status comes out in upper case.
    QTest::newRow("lower-case statuses: pending is grouped, preparing counts")
        << QList<Order>{makeOrder("a", "pending", 1, {{"a1", "Bún", "preparing"}})}
        << QStringList{"Bún [] : a1@A×1 5 PREPARING"} << 0 << 1 << QStringList{};
    // Trà comes before Bánh because its oldest portion is from 08:04, against 08:05. Within Trà, A
    // precedes B at the same time, and b1 precedes b2 although listed after it. The sum is 3 + 1 +
    // 1 + 1 + 1 = 7.
    QTest::newRow("portions by time, order number, item id; lines by oldest, then key")
        << QList<Order>{makeOrder("b", "PREPARING", 5, {{"b2", "Trà"}, {"b1", "Trà"}}),
                        makeOrder("a", "PREPARING", 5, {{"a1", "Trà"}, {"a9", "Bánh"}}),
                        makeOrder("c", "PREPARING", 4, {{"c1", "Trà", "PENDING", 3}})}
        << QStringList{"Trà [] : c1@C×3 5 PENDING a1@A×1 5 PENDING b1@B×1 5 PENDING b2@B×1 5 PENDING",
                       "Bánh [] : a9@A×1 5 PENDING"}
        << 0 << 7 << QStringList{};
    QTest::newRow("equal oldest times: by key")
        << QList<Order>{makeOrder("a", "PREPARING", 1, {{"a1", "Trà"}, {"a2", "Bánh"}})}
        << QStringList{"Bánh [] : a2@A×1 5 PENDING", "Trà [] : a1@A×1 5 PENDING"} << 0 << 2 << QStringList{};
  }
  void ordersBecomeDishLines() {
    QFETCH(QList<Order>, orders);
    QFETCH(QStringList, lines);
    QFETCH(int, waiting);
    QFETCH(int, itemsToMake);
    QFETCH(QStringList, preview);
    const KitchenBoard board = groupKitchenLines(orders);
    QCOMPARE(describe(board.lines), lines);
    QCOMPARE(board.waitingOrderCount, waiting);
    QCOMPARE(board.itemsToMake(), itemsToMake);
    // Follows from two other columns: no lines on the board and at least one waiting order. An
    // empty list of orders is therefore not "only waiting".
    QCOMPARE(board.onlyWaiting(), lines.isEmpty() && waiting > 0);
    QCOMPARE(describe(previewPendingLines(orders)), preview);
    for (const KitchenDishLine& line : board.lines) {
      QCOMPARE(line.oldestOrderTime(), line.portions.first().orderCreatedAt);
      // The zero character marks where the name ends inside the key. A key that ran on into a
      // longer name would fail here.
      QVERIFY(line.key.startsWith(line.name + QChar(0)));
    }
  }

  // One builder fed a list and then the list changed gives what grouping the changed list afresh
  // gives, and keeps the lines no change reached as they were.
  void aBuilderFollowsChanges_data() {
    // The column keptLines names lines whose storage must be reused. Lines left out of it are
    // still compared by content, but whether they were rebuilt is not checked.
    QTest::addColumn<QList<Order>>("before");
    QTest::addColumn<QList<Order>>("after");
    QTest::addColumn<QStringList>("keptLines");  // names of lines that must be the earlier ones

    // Trà is shared by both orders, while Phở and Bún belong to one each. A change to one order
    // thus reaches some lines and must spare others.
    const Order pho = makeOrder("a", "PREPARING", 1, {{"a1", "Phở"}, {"a2", "Trà"}});
    const Order bun = makeOrder("b", "PREPARING", 2, {{"b1", "Bún"}, {"b2", "Trà", "PENDING", 2}});
    const Order waiting = makeOrder("w", "PENDING", 3, {{"w1", "Cơm"}});
    const QList<Order> floor{pho, bun, waiting};
    // Takes the order by value, so the change lands in a copy and the list floor keeps the
    // original.
    const auto with = [](Order order, auto change) {
      change(order);
      return order;
    };

    QTest::newRow("nothing changed") << floor << floor << QStringList{"Phở", "Trà", "Bún"};
    QTest::newRow("a payment touches no line")
        << floor << QList<Order>{with(pho, [](Order& o) { o.paymentStatus = QStringLiteral("PAID"); }), bun, waiting}
        << QStringList{"Phở", "Trà", "Bún"};
    // Trà shrinks from two portions to one, so it is not among the kept lines; the order's other
    // dish, Phở, is.
    QTest::newRow("a line done leaves its dish line")
        << floor << QList<Order>{with(pho, [](Order& o) { o.items[1].status = QStringLiteral("READY"); }), bun, waiting}
        << QStringList{"Phở", "Bún"};
    QTest::newRow("the last portion of a dish line done")
        << floor << QList<Order>{with(pho, [](Order& o) { o.items[0].status = QStringLiteral("READY"); }), bun, waiting}
        << QStringList{"Trà", "Bún"};
    // The new order shifts each earlier order by one place, so the kept lines must not hang on
    // positions. At 08:00 it also becomes the oldest portion of Bún.
    QTest::newRow("a new order, first in the list, joins a line")
        << floor << QList<Order>{makeOrder("n", "PREPARING", 0, {{"n1", "Bún"}}), pho, bun, waiting}
        << QStringList{"Phở", "Trà"};
    QTest::newRow("an order gone") << floor << QList<Order>{pho, waiting} << QStringList{"Phở"};
    QTest::newRow("the waiting order accepted")
        << floor << QList<Order>{pho, bun, with(waiting, [](Order& o) { o.status = QStringLiteral("PREPARING"); })}
        << QStringList{"Phở", "Trà", "Bún"};
    // The new board has two lines named Trà, one without a note holding a2 and one with the note
    // holding b2.
    QTest::newRow("a note moves a portion to a line of its own")
        << floor << QList<Order>{pho, with(bun, [](Order& o) { o.items[1].note = QStringLiteral("ít đá"); }), waiting}
        << QStringList{"Phở", "Bún"};
    // The time goes from 08:02 back to 07:02. That puts b2 ahead of a2 within Trà and puts Trà and
    // Bún ahead of Phở, which keeps its portions but not its place.
    QTest::newRow("an order's time moves its portions")
        << floor << QList<Order>{pho, with(bun, [](Order& o) { o.createdAt = o.createdAt.addSecs(-3600); }), waiting}
        << QStringList{"Phở"};
    // Two orders share the id "b" and differ in one item id. What is remembered under an order's
    // id must cope with both being there and with one of them leaving.
    QTest::newRow("an id twice in the list, then once")
        << QList<Order>{pho, bun, with(bun, [](Order& o) { o.items[0].id = QStringLiteral("b9"); })} << floor
        << QStringList{"Phở"};
    QTest::newRow("an id once, then twice")
        << floor << QList<Order>{pho, bun, with(bun, [](Order& o) { o.items[0].id = QStringLiteral("b9"); })}
        << QStringList{"Phở"};
    // Lines and portions are sorted by time, order number and id, so the order of the list itself
    // must make no difference.
    QTest::newRow("the orders in another order")
        << floor << QList<Order>{waiting, bun, pho} << QStringList{"Phở", "Trà", "Bún"};
  }
  // A builder that follows a busy kitchen's list, an order at a time (in place, new at the front,
  // gone, a line done, now and then an id twice or a reload), builds what a fresh grouping does.
  void aBuilderFollowsAStreamOfChanges() {
    // The fixed seed makes a run of the same build draw the same changes again, so a failing step
    // can be replayed.
    QRandomGenerator random(20261217);
    // With three dishes and one possible note there are at most six different lines, so the orders
    // keep meeting in the same ones.
    const std::array<const char*, 3> dishes{"Phở", "Bún chả", "Trà đá"};
    const std::array<const char*, 3> statuses{"PREPARING", "PENDING", "READY"};
    int next = 0;
    const auto anOrder = [&](int id) {
      const QByteArray name = "o" + QByteArray::number(id);
      const int count = 1 + random.bounded(3);
      // Owns the bytes that the test lines point to. It must live until makeOrder returns.
      QList<QByteArray> ids;
      for (int l = 0; l < count; ++l) ids.append(name + "-" + QByteArray::number(l));
      QList<TestLine> lines;
      for (const QByteArray& itemId : ids) {
        TestLine line{itemId.constData(), dishes[random.bounded(3)], random.bounded(4) == 0 ? "READY" : "PENDING"};
        if (random.bounded(3) == 0) line.note = QStringLiteral("ít đá");
        lines.append(line);
      }
      return makeOrder(name.constData(), statuses[random.bounded(3)], random.bounded(60), lines);
    };
    KitchenBoardBuilder builder;
    KitchenBoardBuilder preview;
    OrderList orders;
    for (int i = 0; i < 20; ++i) orders.append(anOrder(next++));
    for (int step = 0; step < 300; ++step) {
      // Kind 6 has no branch of its own and ends in the last one, as do kinds 4 and 5 on steps
      // that do not fit. Kind 4 at step 7, for example, removes repeats, since 7 % 5 is 2.
      const int kind = random.bounded(7);
      if (kind == 0) {
        orders.prepend(anOrder(next++));
      } else if (kind == 1 && !orders.isEmpty()) {
        // The id is copied out before the list changes. Removal goes by id, so an order that is in
        // the list twice loses both entries.
        const QString id = orders.at(random.bounded(int(orders.size()))).id;
        orders.removeIf([&id](const Order& order) { return order.id == id; });
      } else if (kind == 2 && !orders.isEmpty()) {
        const qsizetype at = random.bounded(int(orders.size()));
        Order changed = orders.at(at);
        changed.status = QString::fromLatin1(statuses[random.bounded(3)]);
        // Replaces one entry only. If the order was in the list twice, two orders with one id and
        // different statuses remain, which the builder must handle too.
        orders.replace(at, changed);
      } else if (kind == 3 && !orders.isEmpty()) {
        const qsizetype at = random.bounded(int(orders.size()));
        Order changed = orders.at(at);
        if (!changed.items.isEmpty()) changed.items[0].status = QStringLiteral("READY");
        orders.replace(at, changed);
      } else if (kind == 4 && !orders.isEmpty() && step % 5 == 0) {
        // The same order twice, as a list may hold it for a moment.
        orders.append(orders.at(random.bounded(int(orders.size()))));
      } else if (kind == 5 && step % 11 == 0) {
        // A reload: the orders pass through a plain list into a new OrderList, equal in content to
        // the old one.
        orders = OrderList(QList<Order>(orders.begin(), orders.end()));
      } else if (!orders.isEmpty()) {
        // A repeat goes again.
        QSet<QString> seen;
        orders.removeIf([&seen](const Order& order) {
          const bool again = seen.contains(order.id);
          seen.insert(order.id);
          return again;
        });
      }
      // Compared after each step rather than at the end, so the step number in the message points
      // at the change that caused a difference.
      QVERIFY2(builder.build(orders) == groupKitchenLines(orders), qPrintable(QString::number(step)));
      QVERIFY2(preview.buildPreview(orders) == previewPendingLines(orders), qPrintable(QString::number(step)));
    }
  }

  void aBuilderFollowsChanges() {
    QFETCH(QList<Order>, before);
    QFETCH(QList<Order>, after);
    QFETCH(QStringList, keptLines);
    KitchenBoardBuilder builder;
    // As the live orders hold them: each order the change left alone is the very order of before.
    const OrderList earlier(before);
    OrderList later;
    // Marks earlier orders already reused, so that each is taken at most once even when the later
    // list holds equal orders twice.
    QList<bool> taken(earlier.size(), false);
    for (const Order& order : after) {
      qsizetype kept = -1;
      for (qsizetype j = 0; j < earlier.size() && kept < 0; ++j) {
        if (!taken[j] && earlier.at(j) == order) kept = j;
      }
      // A changed or new order goes in as an order of its own; an equal one is taken over from the
      // earlier list, which is what lets the builder recognise it.
      if (kept < 0) {
        later.append(order);
      } else {
        taken[kept] = true;
        later.appendFrom(earlier, kept);
      }
    }
    const KitchenBoard first = builder.build(earlier);
    QCOMPARE(first, groupKitchenLines(before));
    const KitchenBoard second = builder.build(later);
    const KitchenBoard fresh = groupKitchenLines(after);
    // The text comes first because its differences are readable. The whole boards, compared next,
    // also cover what the text leaves out.
    QCOMPARE(describe(second.lines), describe(fresh.lines));
    QCOMPARE(second, fresh);
    for (const QString& name : keptLines) {
      const auto named = [&name](const KitchenDishLine& line) { return line.name == name; };
      const auto was = std::find_if(first.lines.begin(), first.lines.end(), named);
      const auto is = std::find_if(second.lines.begin(), second.lines.end(), named);
      // A failed check returns from the test, so the end iterator is not dereferenced on the next
      // line.
      QVERIFY2(was != first.lines.end() && is != second.lines.end(), qPrintable(name));
      // Asks for the same storage, not just equal portions: a line that was rebuilt with the same
      // content fails here.
      QVERIFY2(is->portions.isSharedWith(was->portions), qPrintable(name));
    }
    // And back: the builder holds nothing of the list in between.
    QCOMPARE(builder.build(earlier), groupKitchenLines(before));
    // The same builder now makes a preview after three boards; what it remembers of board lines
    // must not show up there.
    QCOMPARE(builder.buildPreview(after), previewPendingLines(after));
    // The preview follows the waiting orders from one list to the next the same way.
    KitchenBoardBuilder preview;
    QCOMPARE(preview.buildPreview(earlier), previewPendingLines(before));
    QCOMPARE(preview.buildPreview(later), previewPendingLines(after));
    QCOMPARE(preview.buildPreview(earlier), previewPendingLines(before));
  }

  void localStatusesKeepWhatTheyDoNotTouch() {
    const OrderList orders{makeOrder("a", "PREPARING", 1, {{"a1", "Trà"}, {"a2", "Bánh"}}),
                           makeOrder("b", "PREPARING", 2, {{"b1", "Cơm"}})};
    // With no local statuses the result must share the list it was given, not merely equal it.
    const OrderList same = applyLocalItemStatuses(orders, {});
    QVERIFY(same.isSharedWith(orders));

    const OrderList patched = applyLocalItemStatuses(orders, {{QStringLiteral("a2"), QStringLiteral("READY")}});
    QVERIFY(!patched.isSharedWith(orders));
    QCOMPARE(patched[1], orders[1]);
    QVERIFY(patched.sharesOrder(1, orders, 1));  // untouched: the very order
    // Within the order that did change, the neighbouring item stays as it was.
    QCOMPARE(patched[0].items[0], orders[0].items[0]);
    QCOMPARE(patched[0].items[1].status, QStringLiteral("READY"));
    // With the original items put back the order equals the original, so the patch changed nothing
    // but the items.
    QCOMPARE(patched[0].copyWith(std::nullopt, std::nullopt, orders[0].items), orders[0]);
    // The local READY counts like the store's own: Bánh has left the board.
    QCOMPARE(describe(groupKitchenLines(patched).lines),
             (QStringList{"Trà [] : a1@A×1 5 PENDING", "Cơm [] : b1@B×1 5 PENDING"}));
  }
};

CORVEL_TEST(KitchenGroupingTest);

#include "tst_kitchen_grouping.moc"
