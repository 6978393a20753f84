/*
 * Feeds the largest values a 64-bit integer can hold into the sums of several features and checks
 * that they stop at the limit instead of wrapping round. Each row carries a function that computes
 * one figure, so a single test body can cover order cards, history, kitchen, home and shift
 * counts. Smaller inputs sit beside them to show that a large sum that fits stays exact, and that
 * a figure narrowed to an int or a percentage is held within its own range.
 */
#include "app/features/attendance/home_summary.h"
#include "app/features/kitchen/dish_feedback.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_history.h"
#include "app/features/orders/table_orders_totals.h"
#include "app/features/shifts/shift_notification.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <functional>
#include <limits>

using namespace corvel;
using nlohmann::json;

namespace outside_values_test {

constexpr qint64 most = std::numeric_limits<qint64>::max();

// The total also serves as each line's price, and both lines carry the full quantity. With the
// largest value, one line's price times quantity is already out of range, and so is the sum of the
// two quantities. The suffixes keep the line ids distinct.
Order hugeOrder(const char* id, const char* status, qint64 total, qint64 quantity) {
  return Order::fromJson({{"id", id},
                          {"status", status},
                          {"payment_status", "PENDING"},
                          {"table_number", "3"},
                          {"total_amount", total},
                          {"created_at", "2026-12-16T08:00:00Z"},
                          {"items", json::array({{{"id", std::string(id) + "-a"},
                                                  {"item_name", "Phở"},
                                                  {"status", "PENDING"},
                                                  {"item_price", total},
                                                  {"quantity", quantity}},
                                                 {{"id", std::string(id) + "-b"},
                                                  {"item_name", "Phở"},
                                                  {"status", "PENDING"},
                                                  {"item_price", total},
                                                  {"quantity", quantity}}})}});
}

using Figure = std::function<qint64()>;

}  // namespace outside_values_test

// Lets a function be a test column, so each row brings its own calculation.
Q_DECLARE_METATYPE(outside_values_test::Figure)

using namespace outside_values_test;

// Money and counts as large as a reply may hold: every sum stops at the top of the range, and a
// count shown as an int stops at the top of an int.
class OutsideValuesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sumsOfLargeValuesSaturate_data() {
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<qint64>("expected");
    // The same figures in two states: open, unpaid orders for the table card and the kitchen,
    // completed ones for the revenue.
    const OrderList two{hugeOrder("a", "PREPARING", most, most), hugeOrder("b", "PREPARING", most, most)};
    const QList<Order> completed{hugeOrder("a", "COMPLETED", most, most), hugeOrder("b", "COMPLETED", most, most)};
    // The lambdas capture the lists by value because they run later, in the test body, when the
    // locals of this function are gone.
    QTest::newRow("a table card's total") << Figure([two] { return blockTotalOfCard(two); }) << most;
    QTest::newRow("a table card's unpaid total") << Figure([two] { return unpaidTotalOfCard(two); }) << most;
    QTest::newRow("the history's revenue") << Figure([completed] { return summarizeHistory(completed).revenue; })
                                           << most;
    // A single order is enough here, as its two lines alone exceed the range.
    QTest::newRow("an order's item count") << Figure([two] { return historyItemCount(two.at(0)); }) << most;
    QTest::newRow("the kitchen's items to make") << Figure([two] { return groupKitchenLines(two).itemsToMake(); })
                                                 << most;
    const qint64 trillion = 1'000'000'000'000;
    // Two lines of half a trillion each give exactly 10^12, which fits in 64 bits, so the next row
    // expects the true sum and not a limit.
    const OrderList large{hugeOrder("a", "PREPARING", 1000, trillion / 2)};
    QTest::newRow("the home's items to cook, 10^12")
        << Figure([large] { return summarizeHome(large, {}, {}).itemsToCook; }) << trillion;
    // The same 10^12 is far above the largest int, 2147483647, so the count must stop there; a
    // plain narrowing would keep only the low bits.
    QTest::newRow("the shift line's kitchen count")
        << Figure([large] {
             return qint64(shiftWorkloadStat(large, PermissionSet{QStringLiteral("kitchen")}, QDateTime()).count);
           })
        << qint64(std::numeric_limits<int>::max());
    // Converting a double outside the int range is undefined in C++, so the share has to be
    // brought within 0 to 100 before it becomes an integer.
    QTest::newRow("a low share far above one") << Figure([] { return qint64(lowSharePercent(1e300)); }) << qint64(100);
    QTest::newRow("a low share below zero") << Figure([] { return qint64(lowSharePercent(-1e300)); }) << qint64(0);
  }
  void sumsOfLargeValuesSaturate() {
    QFETCH(Figure, figure);
    QFETCH(qint64, expected);
    // The calculation runs here, once for each row.
    QCOMPARE(figure(), expected);
  }
};
CORVEL_TEST(OutsideValuesTest);

#include "tst_outside_values.moc"
