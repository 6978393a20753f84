/*
 * Checks the easing math first and the widgets that play it second. The curve tests compare
 * sampled values with pinned numbers, or with points computed by a local Bezier formula, and then
 * require the QEasingCurve wrappers and the motion_seam accessors to give the same results. The
 * widget tests build a small tree, switch reduced motion per view or for the whole process, and
 * read the animation state. The process-wide switch is shared state, so the test that changes it
 * also restores it.
 */
#include "app/ui/curves.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"
#include "app/ui/motion/shimmer_block.h"
#include "app/ui/motion_duration.h"
#include "app/ui/shake_x.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QVariantAnimation>
#include <cmath>

using namespace corvel;

namespace {

// One coordinate of a cubic Bezier whose ends are 0 and 1, with a and b as the inner control
// values and m as the curve parameter. For the ease-out cubic at m = 0.5, the x values 0.215 and
// 0.355 give 0.33875 and the y values 0.61 and 1 give 0.72875.
double bezier(double a, double b, double m) {
  const double u = 1 - m;
  return 3 * a * u * u * m + 3 * b * u * m * m + m * m * m;
}

}  // namespace

// Qt Test runs each private slot as a test and uses a slot of the same name ending in _data as its
// table of rows. Q_OBJECT in a .cpp file needs the moc include at the bottom.
class MotionTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void springsEndExactlyAndPassThroughTheirMiddles() {
    // QCOMPARE compares doubles by relative difference, so against 0.0 only an exact zero passes.
    QCOMPARE(pressSpringCurve().transform(0), 0.0);
    QCOMPARE(pressSpringCurve().transform(1), 1.0);
    QCOMPARE(sheetSpringCurve().transform(0), 0.0);
    QCOMPARE(sheetSpringCurve().transform(1), 1.0);
    QVERIFY(std::abs(pressSpringCurve().transform(0.5) - 0.900) < 0.001);
    QVERIFY(std::abs(sheetSpringCurve().transform(0.5) - 0.744) < 0.001);
    // The springs' own end positions miss 1, one above and one below, while transform(1) must
    // still give 1. Returning the raw end position would therefore fail the checks above.
    QVERIFY(std::abs(pressSpringCurve().endPosition() - 1.00904) < 0.00001);
    QVERIFY(std::abs(sheetSpringCurve().endPosition() - 0.98135) < 0.00001);
    QVERIFY(std::abs(pressSpring.dampingCoefficient() - 31.969485450973398) < 1e-9);
    QVERIFY(std::abs(sheetSpring.dampingCoefficient() - 26.69831455354439) < 1e-9);
  }

  void thePressSpringOvershootsAndTheSheetSpringDoesNot() {
    double pressPeak = 0;
    double sheetPeak = 0;
    // Samples 1001 points, both ends included. Since the last sample is 1, a sheet peak of 1.0
    // means no sample rose above the target, while the press spring peaks near 1.0020 around t =
    // 0.88.
    for (int i = 0; i <= 1000; ++i) {
      pressPeak = std::max(pressPeak, pressSpringCurve().transform(i / 1000.0));
      sheetPeak = std::max(sheetPeak, sheetSpringCurve().transform(i / 1000.0));
    }
    QVERIFY(std::abs(pressPeak - 1.0020) < 0.0002);
    QVERIFY(std::abs(pressSpringCurve().transform(0.88) - 1.0020) < 0.0003);
    QCOMPARE(sheetPeak, 1.0);
  }

  void cubicCurvesSolveForX_data() {
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::newRow("ease-out cubic") << 0.215 << 0.61 << 0.355 << 1.0;
    QTest::newRow("ease-in cubic") << 0.55 << 0.055 << 0.675 << 0.19;
    QTest::newRow("ease-out") << 0.0 << 0.0 << 0.58 << 1.0;
  }
  void cubicCurvesSolveForX() {
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    const CubicCurve curve(x1, y1, x2, y2);
    QCOMPARE(curve.transform(0), 0.0);
    QCOMPARE(curve.transform(1), 1.0);
    // m runs from 0.05 to 0.95; the two ends are checked exactly above.
    for (int i = 1; i < 20; ++i) {
      const double m = i / 20.0;
      // transform takes x, not the curve parameter, so each m supplies a known point on the curve:
      // for the ease-out cubic at m = 0.5, transform(0.33875) must give 0.72875. A curve that used
      // its input directly as m would fail here.
      QVERIFY2(std::abs(curve.transform(bezier(x1, x2, m)) - bezier(y1, y2, m)) < 1e-6, qPrintable(QString::number(m)));
    }
  }

  void easingCurvesAreTheKitsCurves() {
    QVERIFY(std::abs(pressSpringEasing().valueForProgress(0.5) - 0.900) < 0.001);
    QVERIFY(std::abs(sheetSpringEasing().valueForProgress(0.5) - 0.744) < 0.001);
    QCOMPARE(easeOutCubicEasing().valueForProgress(0.3), easeOutCubicCurve.transform(0.3));
    QCOMPARE(easeInCubicEasing().valueForProgress(0.3), easeInCubicCurve.transform(0.3));
    QCOMPARE(easeOutEasing().valueForProgress(0.3), easeOutCurve.transform(0.3));
    // Not Qt's own OutCubic (1 - (1 - t)³), which is a different curve.
    QVERIFY(std::abs(easeOutCubicEasing().valueForProgress(0.3) - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.3)) > 0.01);
  }

  void motionComponentsFollowTheViewsReducedMotion() {
    const bool before = systemReducedMotion();
    // A failing QVERIFY returns from the test at once, so the guard, not a last statement, puts
    // the process-wide setting back for later tests.
    const auto restore = qScopeGuard([before] { setSystemReducedMotion(before); });
    setSystemReducedMotion(false);
    QWidget root;
    auto* still = new QWidget(&root);
    setAnimationsDisabled(still, true);
    auto* moving = new QWidget(&root);
    QVERIFY(motion_seam::reducedMotion(still));
    QVERIFY(!motion_seam::reducedMotion(moving));
    QVERIFY(!motion_seam::reducedMotion(nullptr));
    setSystemReducedMotion(true);
    QVERIFY2(motion_seam::reducedMotion(moving), "the process-wide request reaches the components");
    // Switched off again before the components are built, because the moving block below is
    // expected to sweep.
    setSystemReducedMotion(false);

    auto* stillBlock = new ShimmerBlock(120, 12, still);
    auto* movingBlock = new ShimmerBlock(120, 12, moving);
    auto* stillCheck = new AnimatedCheckMark(40, QColor(Qt::darkGreen), 4, {}, still);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // Under reduced motion the two components differ: the shimmer block has no controller at all,
    // while the check mark keeps one that already stands at its end value of 1.
    QVERIFY(!stillBlock->controller());
    QVERIFY(movingBlock->controller() && movingBlock->isSweeping());
    QCOMPARE(stillCheck->controller()->value(), 1.0);
    QCOMPARE(stillCheck->tickProgress(), 1.0);
  }

  void motionComponentsUseTheKitsCurves() {
    for (qreal t : {0.1, 0.5, 0.88}) {
      QCOMPARE(motion_seam::pressSpring().valueForProgress(t), pressSpringCurve().transform(t));
      QCOMPARE(motion_seam::sheetSpring().valueForProgress(t), sheetSpringCurve().transform(t));
      QCOMPARE(motion_seam::easeOutCubic().valueForProgress(t), easeOutCubicCurve.transform(t));
      QCOMPARE(motion_seam::easeInCubic().valueForProgress(t), easeInCubicCurve.transform(t));
    }
  }

  void shakeOffsets() {
    QCOMPARE(shakeOffset(0), 0.0);
    // Uses a tolerance because QCOMPARE against 0.0 would reject even a tiny rounding error.
    QVERIFY(std::abs(shakeOffset(1)) < 1e-9);
    QVERIFY(std::abs(shakeOffset(1.0 / 6) - 5.0) < 1e-9);
    for (int i = 0; i <= 100; ++i) QVERIFY(std::abs(shakeOffset(i / 100.0)) <= 6.0);
  }

  void shakeRunsOnlyForANewTrigger() {
    QWidget root;
    setAnimationsDisabled(&root, false);
    auto* shake = new ShakeX(&root);
    auto* child = new QWidget;
    shake->setChild(child);
    root.resize(200, 40);
    shake->setGeometry(0, 0, 200, 40);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // Read straight after setTrigger with no event loop in between, so the shake has to start
    // within that call.
    auto running = [shake] { return shake->animation()->state() == QAbstractAnimation::Running; };
    auto settle = [shake] { shake->animation()->stop(); };

    shake->setTrigger(QVariant());
    QVERIFY(!running());
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QVERIFY(running());
    // Pausing stops the clock from moving past the time set next. With 50 ms being 1/6 of the run,
    // the full shake lasts 300 ms, and the offset of 5 must show up as the child's x.
    shake->animation()->pause();
    shake->animation()->setCurrentTime(50);  // t = 1/6: the widest swing
    QCOMPARE(shake->currentOffset(), shakeOffset(1.0 / 6));
    QCOMPARE(child->x(), 5);
    // Stopped so that the next running() check reflects only the next trigger.
    settle();
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QVERIFY2(!running(), "the same trigger again does not shake");
    shake->setTrigger(QStringLiteral("Email không hợp lệ"));
    QVERIFY(running());
    settle();
    // A null QVariant also clears the remembered trigger, which is why the same text shakes again
    // afterwards.
    shake->setTrigger(QVariant());
    QVERIFY2(!running(), "back to none does not shake");
    shake->setTrigger(QStringLiteral("Email không hợp lệ"));
    QVERIFY2(running(), "a value after none shakes again");
    settle();

    setAnimationsDisabled(&root, true);
    shake->setTrigger(QStringLiteral("Lỗi khác"));
    QVERIFY(!running());
    QCOMPARE(child->x(), 0);
  }

  void aTriggerSetBeforeTheViewIsShownDoesNotShake() {
    QWidget root;
    setAnimationsDisabled(&root, false);
    auto* shake = new ShakeX(&root);
    shake->setChild(new QWidget);
    // Set while the view is hidden, this value is remembered without a shake. Repeating it after
    // the view is shown is no change, and only the different text further down starts the
    // animation.
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QCOMPARE(shake->animation()->state(), QAbstractAnimation::Stopped);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QCOMPARE(shake->animation()->state(), QAbstractAnimation::Stopped);
    shake->setTrigger(QStringLiteral("Email không hợp lệ"));
    QCOMPARE(shake->animation()->state(), QAbstractAnimation::Running);
  }

  void shakeSettlesAtItsPlace() {
    QWidget root;
    setAnimationsDisabled(&root, false);
    auto* shake = new ShakeX(&root);
    auto* child = new QWidget;
    shake->setChild(child);
    shake->setGeometry(0, 0, 100, 20);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    shake->setTrigger(1);
    // The macro keeps the event loop running while it polls, which lets the animation play to its
    // natural end; 3000 ms leaves ample room for a 300 ms shake.
    QTRY_VERIFY_WITH_TIMEOUT(shake->animation()->state() == QAbstractAnimation::Stopped, 3000);
    QCOMPARE(shake->currentOffset(), 0.0);
    QCOMPARE(child->geometry(), QRect(0, 0, 100, 20));
  }
};

CORVEL_TEST(MotionTest);
#include "tst_motion.moc"
