/*
 * Checks the functions that turn a date range and a list of orders into what the order history
 * shows: range texts and keys, totals, day groups, labels, item counts and side margins. Each test
 * calls its function with fixed input and compares the result, without a screen or a service.
 * Orders are built from JSON through Order::fromJson, so their times pass through the same reading
 * as real ones. Today's date is passed in, but grouping by day depends on the local time zone,
 * which has to be UTC+7.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_history.h"
#include "tests/support/json_metatype.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using nlohmann::json;

namespace {

// The id doubles as the order number. The creation time is passed with its offset, which decides
// the local day the order falls on.
Order historyOrder(const char* id, const char* status, qint64 total, const char* createdAt) {
  return Order::fromJson(
      {{"id", id}, {"status", status}, {"total_amount", total}, {"created_at", createdAt}, {"order_number", id}});
}

// Flattens the groups into lines such as "2025-03-02=late,again", so one comparison covers the
// days, the order of the groups and the order within them.
QStringList idsByDay(const QList<HistoryDayGroup>& groups) {
  QStringList out;
  for (const HistoryDayGroup& group : groups) {
    QStringList ids;
    for (const Order& order : group.orders) ids.push_back(order.id);
    out.push_back(group.day.toString(Qt::ISODate) + QLatin1Char('=') + ids.join(QLatin1Char(',')));
  }
  return out;
}

}  // namespace

// What the order history makes of a range and its orders (the device at UTC+7, see CMake).
class OrderHistoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // What both ends share is written once: 1 to 18 March gives "01–18/03". The year appears only
  // when the two differ, and then with two digits.
  void theRangeReadsInAsFewFieldsAsTellIt_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");
    QTest::newRow("one day") << QDate(2025, 3, 18) << QDate(2025, 3, 18) << "18/03";
    QTest::newRow("same month") << QDate(2025, 3, 1) << QDate(2025, 3, 18) << "01–18/03";
    QTest::newRow("same year") << QDate(2025, 2, 25) << QDate(2025, 3, 18) << "25/02–18/03";
    QTest::newRow("across years") << QDate(2024, 12, 28) << QDate(2025, 1, 3) << "28/12/24–03/01/25";
    // Comparing day and month alone would shorten this to "18/03" and hide a whole year.
    QTest::newRow("same day and month of another year")
        << QDate(2024, 3, 18) << QDate(2025, 3, 18) << "18/03/24–18/03/25";
  }
  void theRangeReadsInAsFewFieldsAsTellIt() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QCOMPARE(historyRangeText(from, to), text);
  }

  void theKeyJoinsBothIsoDates() {
    QCOMPARE(historyRangeKey(QDate(2025, 3, 1), QDate(2025, 3, 18)), QStringLiteral("2025-03-01|2025-03-18"));
  }

  void theSummaryCountsExactlyTheCompletedOrders() {
    const QList<Order> orders{historyOrder("a", "COMPLETED", 120000, "2025-03-18T09:00:00+07:00"),
                              historyOrder("b", "COMPLETED", 80000, "2025-03-18T10:00:00+07:00"),
                              historyOrder("c", "CANCELLED", 50000, "2025-03-18T11:00:00+07:00"),
                              historyOrder("d", "READY", 30000, "2025-03-18T12:00:00+07:00")};
    // Orders a and b give 2 orders and 120000 + 80000 = 200000. The cancelled and the ready order
    // add neither to the count nor to the sum.
    QCOMPARE(summarizeHistory(orders), (OrderHistorySummary{2, 200000}));
    QCOMPARE(summarizeHistory({}), OrderHistorySummary{});
  }

  void ordersGroupByLocalDayInOrderOfFirstAppearance() {
    // 23:30 UTC on 1 March is 06:30 on 2 March at UTC+7, so "late" belongs to the same day as
    // "again".
    const QList<Order> orders{historyOrder("late", "COMPLETED", 1, "2025-03-01T23:30:00Z"),
                              historyOrder("first", "COMPLETED", 1, "2025-03-01T08:00:00+07:00"),
                              historyOrder("again", "COMPLETED", 1, "2025-03-02T12:00:00+07:00")};
    // The groups follow the list and not the calendar: 2 March comes first because "late" does.
    // "again" joins that group although an order of another day stands between them.
    QCOMPARE(idsByDay(groupOrdersByDay(orders)),
             (QStringList{QStringLiteral("2025-03-02=late,again"), QStringLiteral("2025-03-01=first")}));
  }

  void theDayLabelNamesToday() {
    const AppLocalizationsEn en;
    const AppLocalizationsVi vi;
    const QDate today(2025, 3, 18);
    QCOMPARE(historyDayLabel(en, today, today), QStringLiteral("Today · 18/03"));
    QCOMPARE(historyDayLabel(vi, today, today), QStringLiteral("Hôm nay · 18/03"));
    // The day before gets no name of its own, just the full date with its year.
    QCOMPARE(historyDayLabel(en, today.addDays(-1), today), QStringLiteral("17/03/2025"));
  }

  void theChannelTellsWhereTheOrderCameFrom_data() {
    QTest::addColumn<json>("fields");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("vi");
    QTest::newRow("table") << json{{"table_number", "5"}} << "Table 5"
                           << "Bàn 5";
    // An empty table number counts as none, so the text is the same as for an order without the
    // field.
    QTest::newRow("empty table number") << json{{"table_number", ""}} << "At the counter"
                                        << "Tại quầy";
    QTest::newRow("counter") << json::object() << "At the counter"
                             << "Tại quầy";
    // Being remote wins over a table number, so the 5 does not show.
    QTest::newRow("remote with a name") << json{{"is_remote", true}, {"customer_name", "Hoa"}, {"table_number", "5"}}
                                        << "Remote customer · Hoa"
                                        << "Khách từ xa · Hoa";
    QTest::newRow("remote without a name") << json{{"is_remote", true}} << "Remote customer"
                                           << "Khách từ xa";
  }
  void theChannelTellsWhereTheOrderCameFrom() {
    QFETCH(json, fields);
    QFETCH(QString, en);
    QFETCH(QString, vi);
    json order{{"id", "o1"}, {"created_at", "2025-03-18T09:00:00Z"}};
    // Lays the row's fields over a minimal order; both languages are then read from the same JSON.
    order.update(fields);
    QCOMPARE(historyChannelText(AppLocalizationsEn(), Order::fromJson(order)), en);
    QCOMPARE(historyChannelText(AppLocalizationsVi(), Order::fromJson(order)), vi);
  }

  void theItemCountSumsTheQuantities() {
    const Order order =
        Order::fromJson({{"id", "o1"},
                         {"created_at", "2025-03-18T09:00:00Z"},
                         {"items", json::array({{{"id", "i1"}, {"quantity", 2}}, {{"id", "i2"}, {"quantity", 3}}})}});
    // Two lines with quantities 2 and 3 make 5 items, not 2.
    QCOMPARE(historyItemCount(order), 5);
  }

  // The widths sit on both sides of each step. A step belongs to the wider range: 743 is still
  // narrow and 744 is medium, 1023 is medium and 1024 is wide.
  void theSideMarginsStepAtTheirWidths_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("padding");
    QTest::newRow("390") << 390.0 << historyPaddingNarrow;
    QTest::newRow("743") << 743.0 << historyPaddingNarrow;
    QTest::newRow("744") << 744.0 << historyPaddingMedium;
    QTest::newRow("1023") << 1023.0 << historyPaddingMedium;
    QTest::newRow("1024") << 1024.0 << historyPaddingWide;
  }
  void theSideMarginsStepAtTheirWidths() {
    QFETCH(double, width);
    QFETCH(int, padding);
    QCOMPARE(historySidePadding(width), padding);
  }
};

CORVEL_TEST(OrderHistoryTest);

#include "tst_order_history.moc"
