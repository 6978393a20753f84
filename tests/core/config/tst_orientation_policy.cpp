/*
 * Checks which screen orientations are allowed for a view and when a change is reported. The
 * physical size is divided by the pixel ratio; a shortest side below 600 allows portrait only, and
 * from 600 on every orientation is allowed. registerPolicy makes the first decision and apply the
 * later ones, both returning a set only when it has to be sent. lastApplied remembers that set,
 * and new metrics are compared with it.
 */
#include "app/core/config/orientation_policy.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

// Lets the optional set of orientations be the type of a test data column.
Q_DECLARE_METATYPE(std::optional<Qt::ScreenOrientations>)

class OrientationPolicyTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void portraitOnlyBelowAShortestSideOf600_data() {
    QTest::addColumn<QSize>("physicalSize");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<std::optional<Qt::ScreenOrientations>>("allowed");
    // A typed empty value, because a table cell must have exactly the type of its column.
    const std::optional<Qt::ScreenOrientations> none;
    QTest::newRow("phone") << QSize(390, 844) << 1.0 << std::optional(portraitOrientations);
    QTest::newRow("phone held sideways") << QSize(844, 390) << 1.0 << std::optional(portraitOrientations);
    QTest::newRow("shortest side 599") << QSize(599, 1200) << 1.0 << std::optional(portraitOrientations);
    QTest::newRow("shortest side exactly 600") << QSize(600, 1200) << 1.0 << std::optional(allOrientations);
    QTest::newRow("600 wide, landscape") << QSize(1024, 600) << 1.0 << std::optional(allOrientations);
    // 1200 / 2 = 600 lies on the limit and counts as large, while 1197 / 2 = 598.5 in the next row
    // stays below it. Rounding up to 599 or down to 598 would not change that.
    QTest::newRow("1200 physical at ratio 2") << QSize(1200, 2000) << 2.0 << std::optional(allOrientations);
    QTest::newRow("1197 physical at ratio 2") << QSize(1197, 2000) << 2.0 << std::optional(portraitOrientations);
    QTest::newRow("900 physical at ratio 1.5") << QSize(900, 1600) << 1.5 << std::optional(allOrientations);
    // A side of zero or less, or a ratio of zero, gives no usable measure, so nothing is decided,
    // even though the other side is 800.
    QTest::newRow("no size") << QSize(0, 800) << 1.0 << none;
    QTest::newRow("negative size") << QSize(-1, 800) << 1.0 << none;
    QTest::newRow("no pixel ratio") << QSize(800, 800) << 0.0 << none;
  }
  void portraitOnlyBelowAShortestSideOf600() {
    QFETCH(QSize, physicalSize);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(std::optional<Qt::ScreenOrientations>, allowed);
    OrientationPolicy policy;
    QCOMPARE(policy.registerPolicy(ViewMetrics{physicalSize, devicePixelRatio}), allowed);
    // Registration counts even when the metrics were unusable and no set was returned.
    QVERIFY(policy.registered());
    QCOMPARE(policy.lastApplied(), allowed);
  }

  void sendsOnlyChanges() {
    OrientationPolicy policy;
    QCOMPARE(policy.registerPolicy(std::nullopt), std::nullopt);  // no view yet: nothing sent
    QVERIFY(policy.registered());
    QCOMPARE(policy.apply(ViewMetrics{QSize(800, 1280), 1.0}), std::optional(allOrientations));
    // Turning the device swaps the sides but leaves the shortest at 800, so the answer stays the
    // same and is not sent again.
    QCOMPARE(policy.apply(ViewMetrics{QSize(1280, 800), 1.0}), std::nullopt);  // same set
    QCOMPARE(policy.apply(ViewMetrics{QSize(500, 800), 1.0}), std::optional(portraitOrientations));
    // An unusable size neither sends anything nor clears the remembered set, as the next check
    // shows.
    QCOMPARE(policy.apply(ViewMetrics{QSize(0, 0), 1.0}), std::nullopt);
    QCOMPARE(policy.lastApplied(), std::optional(portraitOrientations));
    QCOMPARE(policy.apply(ViewMetrics{QSize(1200, 1920), 2.0}), std::optional(allOrientations));
  }

  void registersOnce() {
    OrientationPolicy policy;
    QCOMPARE(policy.registerPolicy(ViewMetrics{QSize(500, 800), 1.0}), std::optional(portraitOrientations));
    // The shortest side of 800 would allow every orientation, but a second registration is
    // ignored; later changes go through apply.
    QCOMPARE(policy.registerPolicy(ViewMetrics{QSize(800, 1280), 1.0}), std::nullopt);
    QCOMPARE(policy.lastApplied(), std::optional(portraitOrientations));
  }
};

CORVEL_TEST(OrientationPolicyTest);
#include "tst_orientation_policy.moc"
