/*
 * Checks 64-bit sums and products that stop at the ends of the range instead of wrapping, and the
 * clamp of such a count to an int.
 */
#include "app/core/math/saturating.h"
#include "tests/support/test_main.h"

#include <QList>
#include <QTest>
#include <limits>

using namespace corvel;

namespace {
constexpr qint64 most = std::numeric_limits<qint64>::max();
constexpr qint64 least = std::numeric_limits<qint64>::min();
}  // namespace

// Sums and products of outside values stop at the ends of the range.
class SaturatingTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void sumsAndProducts_data() {
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<qint64>("product");
    QTest::newRow("small") << qint64(60000) << qint64(3) << qint64(60003) << qint64(180000);
    QTest::newRow("past the top") << most << qint64(2) << most << most;
    // -2^63 times -1 is 2^63, one above the largest value, so the product stops at the top while
    // the sum stays at the bottom.
    QTest::newRow("past the bottom") << least << qint64(-1) << least << most;
    // The product would be -2^80; the sum is exactly 0.
    QTest::newRow("negative times positive") << qint64(-(qint64(1) << 40)) << (qint64(1) << 40) << qint64(0) << least;
    // 10^12 times 10^9 is 10^21, above the limit of about 9.2 * 10^18.
    QTest::newRow("two large prices") << qint64(1'000'000'000'000) << qint64(1'000'000'000) << qint64(1'001'000'000'000)
                                      << most;
  }
  void sumsAndProducts() {
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, sum);
    QFETCH(qint64, product);
    QCOMPARE(saturatingAdd(a, b), sum);
    QCOMPARE(saturatingMultiply(a, b), product);
    const QList<qint64> values{a, b, a};
    // The grouping matters, since stopping at an end after each step can change the result: the
    // list is added from left to right.
    QCOMPARE(saturatingSum(values, [](qint64 value) { return value; }), saturatingAdd(saturatingAdd(a, b), a));
  }

  void countsClampToAnInt() {
    QCOMPARE(clampedCount(qint64(1'000'000'000'000)), std::numeric_limits<int>::max());
    QCOMPARE(clampedCount(-qint64(1'000'000'000'000)), std::numeric_limits<int>::min());
    QCOMPARE(clampedCount(42), 42);
  }
};
CORVEL_TEST(SaturatingTest);

#include "tst_saturating.moc"
