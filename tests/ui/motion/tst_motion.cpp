/*
 * Checks the animated widgets, the easing curves behind them and the shake of a field. Tests of
 * timing mostly show a widget, take its controller, pause it and seek it to a chosen millisecond,
 * then compare the painted opacity, offset, scale or height with the value the curve gives there.
 * Curve tests compare fixed points and sampled values, and check that the motion_seam functions
 * and the QEasingCurve wrappers agree with the kit's own curves. The reduced-motion query and the
 * system setting are shared by the whole process, so a test that changes one relies on cleanup()
 * or a scope guard to undo it.
 */
#include "app/ui/curves.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/motion/exit_collapse.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"
#include "app/ui/motion/new_item_highlight.h"
#include "app/ui/motion/pulse_fade.h"
#include "app/ui/motion/shimmer_block.h"
#include "app/ui/motion/stagger_scope.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/motion_duration.h"
#include "app/ui/shake_x.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <vector>

using namespace corvel;
using namespace std::chrono_literals;

namespace {

// One coordinate of a cubic Bézier whose end points are 0 and 1, at parameter m; a and b are that
// coordinate of the two control points. Called once with the x values and once with the y values,
// it gives a point that lies on the curve. For a = 0.215, b = 0.355 and m = 0.5 it returns 0.375 *
// 0.57 + 0.125 = 0.33875.
double bezier(double a, double b, double m) {
  const double u = 1 - m;
  return 3 * a * u * u * m + 3 * b * u * m * m + m * m * m;
}

// An absolute comparison, for values that carry rounding. QCOMPARE on doubles is relative, so
// against 0 it accepts nothing but 0 itself; results that only come close to 0 go through here.
bool near(qreal a, qreal b, qreal tolerance = 1e-3) { return std::abs(a - b) < tolerance; }

// Answers the reduced-motion question the same way for every widget, whatever its own settings.
// The answer stays in force after the calling test returns, until cleanup() replaces it.
void setReduced(bool reduced) {
  motion_seam::setReducedMotionQuery([reduced](const QWidget*) { return reduced; });
}

}  // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. Q_OBJECT in a source file needs the .moc include at the end of
// that file.
class MotionTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs after every test and every data row, also after a failed one, so a query set by
  // setReduced() cannot reach the next test.
  void cleanup() { motion_seam::setReducedMotionQuery({}); }

  void springsEndAtOne_data() {
    QTest::addColumn<bool>("press");
    QTest::addColumn<qreal>("middle");
    QTest::newRow("press") << true << 0.900;
    QTest::newRow("sheet") << false << 0.744;
  }
  void springsEndAtOne() {
    QFETCH(bool, press);
    QFETCH(qreal, middle);
    // Both curves come back as references, so the choice between them copies nothing.
    const QEasingCurve& curve = press ? motion_seam::pressSpring() : motion_seam::sheetSpring();
    QCOMPARE(curve.valueForProgress(0), 0.0);
    QVERIFY(near(curve.valueForProgress(1), 1, 1e-9));
    QVERIFY2(near(curve.valueForProgress(0.5), middle), qPrintable(QString::number(curve.valueForProgress(0.5))));
  }

  // The first eight items of a scope's first frame enter one after another, 30 ms apart, and the
  // rest stand still. Items that come later follow other rules, which depend on their key and on
  // the highlight flag.
  void staggersTheFirstFrameOnce() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    StaggerScope scope(column);
    std::vector<StaggeredFadeIn*> items;
    for (int i = 0; i < 12; ++i) {
      items.push_back(new StaggeredFadeIn(i, new QLabel(QString::number(i))));
      layout->addWidget(items.back());
    }
    // The items are in the layout before the scope is shown, so they all belong to its first
    // frame. The checks below run without a turn of the event loop: the controllers must exist as
    // soon as show() returns.
    scope.show();

    for (int i = 0; i < 8; ++i) {
      MotionController* controller = items[i]->controller();
      QVERIFY2(controller && controller->isRunning(), qPrintable(QString::number(i)));
      QCOMPARE(items[i]->delay(), 30ms * i);
      // The wait is part of the controller's duration. Item 7 waits 210 ms and ends at 410 ms.
      QCOMPARE(controller->duration(), 30 * i + 200);
    }
    for (int i = 8; i < 12; ++i) {
      // Past the eighth item there is no controller at all, not one with a delay of 0, and the
      // item is opaque from the start.
      QVERIFY(!items[i]->controller());
      QCOMPARE(items[i]->paintedOpacity(), 1.0);
    }

    // Item 3 waits 90 ms, then fades in while rising 8 px over 200 ms.
    MotionController* third = items[3]->controller();
    // Paused, the controller moves only through setCurrentTime, so the values read below do not
    // depend on the speed of the machine.
    third->pause();
    third->setCurrentTime(60);
    QCOMPARE(items[3]->paintedOpacity(), 0.0);
    QCOMPARE(items[3]->paintedOffset(), QPointF(0, 8));
    // 190 ms is the 90 ms wait plus 100 of the 200 ms, so the curve is read at 0.5.
    third->setCurrentTime(190);
    const qreal v = motion_seam::easeOutCubic().valueForProgress(0.5);
    QVERIFY(near(items[3]->paintedOpacity(), v));
    QVERIFY(near(items[3]->paintedOffset().y(), (1 - v) * 8));
    third->setCurrentTime(290);
    QCOMPARE(items[3]->paintedOpacity(), 1.0);
    QCOMPARE(items[3]->paintedOffset(), QPointF());
    QVERIFY(!items[3]->child()->graphicsEffect());  // nothing left on the child once still

    // Later arrivals enter at once, or with the highlight when asked.
    QTRY_VERIFY(!scope.isFirstFrame());
    // Index 2 would mean a wait of 60 ms in the first frame; now the delay must be 0 and the
    // duration the bare 200 ms.
    auto* late = new StaggeredFadeIn(2, new QLabel(QStringLiteral("late")));
    late->setKey(QStringLiteral("late"));
    layout->insertWidget(0, late);
    QTRY_VERIFY(late->isVisible());
    QVERIFY(late->controller());
    QCOMPARE(late->delay(), 0ms);
    QCOMPARE(late->controller()->duration(), 200);

    auto* flagged = new StaggeredFadeIn(0, new QLabel(QStringLiteral("flagged")));
    flagged->setKey(QStringLiteral("flagged"));
    flagged->setHighlightNew(true);
    layout->insertWidget(0, flagged);
    QTRY_VERIFY(flagged->isVisible());
    // The highlight replaces the fade: there is no controller, and child() is the highlight, which
    // in turn holds the content.
    QVERIFY(flagged->isHighlighting());
    QVERIFY(!flagged->controller());
    QVERIFY(qobject_cast<NewItemHighlight*>(flagged->child()));
    QCOMPARE(flagged->content()->parentWidget(), flagged->child());

    // The same key again (an item built anew after it has entered) stays still.
    auto* again = new StaggeredFadeIn(1, new QLabel(QStringLiteral("again")));
    // Takes the key of the item that entered above, not one of its own. The highlight is asked for
    // as well, to show that a known key wins over it.
    again->setKey(QStringLiteral("late"));
    again->setHighlightNew(true);
    layout->addWidget(again);
    QTRY_VERIFY(again->isVisible());
    QVERIFY(!again->controller());
    QVERIFY(!again->isHighlighting());
  }

  void reducedMotionShowsEndStates() {
    // Set before the widgets are built and shown, so that neither step can start a motion.
    setReduced(true);
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* fadeIn = new StaggeredFadeIn(0, new QLabel(QStringLiteral("a")));
    auto* shimmer = new ShimmerBlock;
    auto* check = new AnimatedCheckMark(64, Qt::green, 4, 200ms);
    auto* pulse = new PulseFade(new QLabel(QStringLiteral("p")), 1);
    auto* highlight = new NewItemHighlight(new QLabel(QStringLiteral("h")));
    for (QWidget* w : std::initializer_list<QWidget*>{fadeIn, shimmer, check, pulse, highlight}) layout->addWidget(w);
    root.show();

    // Two ways to stand still: the fade-in and the shimmer have no controller, while the check
    // mark and the pulse keep one that does not run. Callers must therefore test the first two for
    // null.
    QVERIFY(!fadeIn->controller());
    QCOMPARE(fadeIn->paintedOpacity(), 1.0);
    QVERIFY(!shimmer->controller());
    QVERIFY(!shimmer->isSweeping());
    QVERIFY(!check->controller()->isRunning());
    QCOMPARE(check->controller()->value(), 1.0);
    QVERIFY(check->isDrawn());
    QCOMPARE(check->tickProgress(), 1.0);
    // A new trigger, which would start the pulse with motion allowed; see pulsesOnANewTrigger.
    pulse->setTrigger(2);
    QVERIFY(!pulse->controller()->isRunning());
    QCOMPARE(pulse->paintedOpacity(), 1.0);
    // The highlight's box still fades; nothing grows or slides.
    QVERIFY(highlight->isReduced());
    QCOMPARE(highlight->heightFactor(), 1.0);
    QCOMPARE(highlight->paintedOffset(), QPointF());
    QVERIFY(highlight->fadeController()->isRunning());
  }

  void newItemGrowsSlidesAndFades() {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* highlight = new NewItemHighlight(new QLabel(QStringLiteral("new")), 12);
    layout->addWidget(highlight);
    root.show();
    MotionController* slide = highlight->slideController();
    MotionController* fade = highlight->fadeController();
    QVERIFY(slide->isRunning());
    QVERIFY(fade->isRunning());
    // Growth and slide share one controller and the overlay has another. Both are paused so that
    // each can be moved alone.
    slide->pause();
    fade->pause();

    slide->setCurrentTime(0);
    QCOMPARE(highlight->heightFactor(), 0.0);
    QCOMPARE(highlight->paintedOffset(), QPointF(0, -12));
    // The growth takes the first 220 ms, so 110 ms is its middle.
    slide->setCurrentTime(110);
    QVERIFY(near(highlight->heightFactor(), motion_seam::easeOutCubic().valueForProgress(0.5)));
    slide->setCurrentTime(220);
    QCOMPARE(highlight->heightFactor(), 1.0);
    // The slide lasts longer than the growth: at 220 ms the item has its full height but is still
    // above its place, which it reaches by 320 ms.
    QVERIFY(highlight->paintedOffset().y() < 0);
    slide->setCurrentTime(320);
    QVERIFY(near(highlight->paintedOffset().y(), 0));

    fade->setCurrentTime(600);
    QCOMPARE(highlight->overlayOpacity(), 0.5);
    fade->setCurrentTime(1200);
    QCOMPARE(highlight->overlayOpacity(), 0.0);
    // With both controllers at their ends, the child must not keep a graphics effect.
    QVERIFY(!highlight->child()->graphicsEffect());
  }

  void exitFadesThenCollapses() {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* exit = new ExitCollapse(new QLabel(QStringLiteral("row")));
    layout->addWidget(exit);
    root.show();
    QVERIFY(exit->sizeHint().height() > 0);

    // The coroutine runs up to its first wait inside this call, so the fade is already running
    // when the task comes back.
    QCoro::Task<> task = exit->runExitAnimation();
    MotionController* fade = exit->fadeController();
    MotionController* size = exit->sizeController();
    QVERIFY(fade->isRunning());
    QCOMPARE(fade->duration(), 140);
    fade->pause();
    fade->setCurrentTime(70);
    const qreal a = motion_seam::easeInCubic().valueForProgress(0.5);
    // At 70 of 140 ms all three values derive from the same eased progress a: opacity falls by a,
    // the row moves 24 px * a to the right, and the scale loses at most 0.03. The factor 4
    // completes that shrink early: at a = 0.25 the scale is already 0.97.
    QVERIFY(near(exit->paintedOpacity(), 1 - a));
    QVERIFY(near(exit->paintedOffset().x(), 24 * a));
    QVERIFY(near(exit->paintedScale(), 1 - 0.03 * std::min(1.0, 4 * a)));
    // The height must not change during the fade; the collapse alone takes it away.
    QCOMPARE(exit->heightFactor(), 1.0);

    fade->setCurrentTime(140);  // the fade ends; the collapse follows
    QTRY_VERIFY(size->isRunning());
    QCOMPARE(size->duration(), 220);
    size->pause();
    size->setCurrentTime(110);
    QVERIFY(near(exit->heightFactor(), motion_seam::easeOutCubic().valueForProgress(0.5)));
    size->setCurrentTime(0);
    corvel::test::runTask(std::move(task), 2s);
    QCOMPARE(exit->heightFactor(), 0.0);
    QCOMPARE(exit->sizeHint().height(), 0);
    // The parent's layout applies the new size hint through posted events, so the real height
    // follows later than the hint.
    QTRY_COMPARE(exit->height(), 0);

    // Played once, a second call completes at once.
    corvel::test::runTask(exit->runExitAnimation(), 100ms);
  }

  // A frame keeps the heights it measured for its child, and measures again once the child
  // changes: at once while hidden, after the child's layout settles while shown.
  void aFrameMeasuresItsChildAgainAfterAChange() {
    const QString shortText = QStringLiteral("Phở bò");
    const QString longText = QString(QStringLiteral("Phở bò tái nạm, ít hành, thêm trứng. ")).repeated(8);
    QWidget root;
    // A fixed width keeps the wrapping of the label, and with it the heights, from changing when
    // the window is shown.
    root.setFixedWidth(240);
    auto* layout = new QVBoxLayout(&root);
    auto* label = new QLabel(shortText);
    label->setWordWrap(true);
    auto* exit = new ExitCollapse(label);
    layout->addWidget(exit);
    // Takes the spare height of the window, so the frame is given no more than it asks for.
    layout->addStretch(1);

    const int shortHeight = exit->heightForWidth(200);
    label->setText(longText);
    const int longHeight = exit->heightForWidth(200);
    QVERIFY(longHeight > shortHeight);  // hidden: measured each time

    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QCOMPARE(exit->heightForWidth(200), longHeight);
    label->setText(shortText);
    // Shown, the frame may still answer with the height it kept until the label's change has
    // passed through the layout, hence the retry.
    QTRY_COMPARE(exit->heightForWidth(200), shortHeight);
    QTRY_VERIFY(exit->height() < longHeight);
  }

  // With reduced motion the exit is a shorter fade, 100 ms instead of 140, with no slide, no
  // shrink and no collapse. The row ends transparent but keeps its full height.
  void exitWithReducedMotionOnlyFades() {
    setReduced(true);
    ExitCollapse exit(new QLabel(QStringLiteral("row")));
    exit.show();
    QCoro::Task<> task = exit.runExitAnimation();
    QCOMPARE(exit.fadeController()->duration(), 100);
    exit.fadeController()->setCurrentTime(50);
    QCOMPARE(exit.paintedOffset(), QPointF());
    QCOMPARE(exit.paintedScale(), 1.0);
    exit.fadeController()->setCurrentTime(100);
    corvel::test::runTask(std::move(task), 2s);
    QCOMPARE(exit.paintedOpacity(), 0.0);
    QCOMPARE(exit.heightFactor(), 1.0);
    QVERIFY(!exit.sizeController()->isRunning());
  }

  void exitEndsQuietlyWhenTheItemGoes_data() {
    QTest::addColumn<bool>("collapsing");
    QTest::newRow("while fading") << false;
    QTest::newRow("while collapsing") << true;
  }
  // The task outlives the widget it was started on. It must still complete within 2 s, in the fade
  // as well as in the collapse, rather than wait for an animation that can no longer end.
  void exitEndsQuietlyWhenTheItemGoes() {
    QFETCH(bool, collapsing);
    auto* exit = new ExitCollapse(new QLabel(QStringLiteral("row")));
    exit->show();
    QCoro::Task<> task = exit->runExitAnimation();
    if (collapsing) {
      // Seeking to the end of the fade is what lets the collapse begin.
      exit->fadeController()->setCurrentTime(140);
      QTRY_VERIFY(exit->sizeController()->isRunning());
    }
    delete exit;
    corvel::test::runTask(std::move(task), 2s);
  }

  void pulsesOnANewTrigger() {
    PulseFade pulse(new QLabel(QStringLiteral("header")), 1, 140ms);
    pulse.show();
    MotionController* controller = pulse.controller();
    // 460 ms is the 140 ms delay plus a pulse of 320 ms. The lowest opacity, 0.55, lies in the
    // middle of the pulse, at 140 + 160 = 300 ms.
    QCOMPARE(controller->duration(), 460);
    // Equal to the trigger given to the constructor, so nothing is new.
    pulse.setTrigger(1);
    QVERIFY(!controller->isRunning());
    // An invalid QVariant is a change of value, yet it must not pulse.
    pulse.setTrigger(QVariant());
    QVERIFY(!controller->isRunning());

    pulse.setTrigger(2);
    QVERIFY(controller->isRunning());
    controller->pause();
    controller->setCurrentTime(140);
    QCOMPARE(pulse.paintedOpacity(), 1.0);
    controller->setCurrentTime(300);
    QVERIFY(near(pulse.paintedOpacity(), 0.55));
    controller->setCurrentTime(460);
    QVERIFY(near(pulse.paintedOpacity(), 1));
    QVERIFY(!controller->isRunning());
    pulse.setTrigger(2);
    QVERIFY(!controller->isRunning());
  }

  void checkMarkWaitsForItsDelay_data() {
    QTest::addColumn<int>("delay");
    QTest::newRow("no delay") << 0;
    QTest::newRow("200 ms") << 200;
  }
  void checkMarkWaitsForItsDelay() {
    QFETCH(int, delay);
    AnimatedCheckMark check(64, Qt::green, 4, std::chrono::milliseconds(delay));
    check.show();
    MotionController* controller = check.controller();
    QVERIFY(controller->isRunning());
    // The drawing takes 360 ms after the delay: 360 in the first row, 560 in the second.
    QCOMPARE(controller->duration(), delay + 360);
    controller->pause();
    controller->setCurrentTime(0);
    QCOMPARE(check.isDrawn(), delay == 0);  // the halo shows from the start without a delay
    // With no delay this is time 0 again; with 200 ms it is the middle of the wait, where nothing
    // may be drawn yet.
    controller->setCurrentTime(delay / 2);
    QCOMPARE(check.isDrawn(), delay == 0);
    controller->setCurrentTime(delay);
    QVERIFY(check.isDrawn());
    // When the delay ends the mark appears at 0.6 of its size with no tick. The tick is partly
    // drawn 250 ms later, and both are complete after 360 ms.
    QVERIFY(near(check.markScale(), 0.6));
    QCOMPARE(check.tickProgress(), 0.0);
    controller->setCurrentTime(delay + 250);
    QVERIFY(check.tickProgress() > 0 && check.tickProgress() < 1);
    controller->setCurrentTime(delay + 360);
    QVERIFY(near(check.markScale(), 1));
    QCOMPARE(check.tickProgress(), 1.0);
  }

  void shimmerSweepsThreeTimes() {
    ShimmerBlock block;
    QCOMPARE(block.height(), 120);
    block.show();
    MotionController* controller = block.controller();
    QVERIFY(controller);
    // Three sweeps of 1200 ms. The band's shift starts at -1 and passes 0 in the middle of a
    // sweep: at 600 ms in the first, at 1200 + 600 = 1800 ms in the second.
    QCOMPARE(controller->duration(), 3600);
    controller->pause();
    controller->setCurrentTime(0);
    QCOMPARE(block.bandShift(), -1.0);
    controller->setCurrentTime(600);
    QVERIFY(near(block.bandShift(), 0));
    controller->setCurrentTime(1800);  // half of the second sweep
    QVERIFY(near(block.bandShift(), 0));
    QVERIFY(block.isSweeping());
    controller->setCurrentTime(3600);
    QVERIFY(!block.isSweeping());
  }

  // The kit's curves and the shake.
  void springsEndExactlyAndPassThroughTheirMiddles() {
    QCOMPARE(pressSpringCurve().transform(0), 0.0);
    QCOMPARE(pressSpringCurve().transform(1), 1.0);
    QCOMPARE(sheetSpringCurve().transform(0), 0.0);
    QCOMPARE(sheetSpringCurve().transform(1), 1.0);
    QVERIFY(std::abs(pressSpringCurve().transform(0.5) - 0.900) < 0.001);
    QVERIFY(std::abs(sheetSpringCurve().transform(0.5) - 0.744) < 0.001);
    // The spring itself does not stop at 1: it ends a little beyond for the press and a little
    // short for the sheet. transform(1) must still give 1, or a motion would end beside its
    // target.
    QVERIFY(std::abs(pressSpringCurve().endPosition() - 1.00904) < 0.00001);
    QVERIFY(std::abs(sheetSpringCurve().endPosition() - 0.98135) < 0.00001);
    QVERIFY(std::abs(pressSpring.dampingCoefficient() - 31.969485450973398) < 1e-9);
    QVERIFY(std::abs(sheetSpring.dampingCoefficient() - 26.69831455354439) < 1e-9);
  }

  // Samples both curves in steps of 0.001. The press spring peaks at about 1.0020, near 0.88 of
  // its time. The sheet spring's peak is 1.0, the value it ends on, so it never passes its target
  // at these samples.
  void thePressSpringOvershootsAndTheSheetSpringDoesNot() {
    double pressPeak = 0;
    double sheetPeak = 0;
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
  // A cubic curve is given x, the progress in time, and has to find the y that belongs to it. The
  // test goes the other way round: it picks a parameter m, computes both coordinates with
  // bezier(), and expects transform(x) to return y. For the ease-out cubic and m = 0.5 that is
  // 0.33875 in and 0.72875 out.
  void cubicCurvesSolveForX() {
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    const CubicCurve curve(x1, y1, x2, y2);
    QCOMPARE(curve.transform(0), 0.0);
    QCOMPARE(curve.transform(1), 1.0);
    for (int i = 1; i < 20; ++i) {
      const double m = i / 20.0;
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
    QVERIFY(std::abs(easeOutCubicEasing().valueForProgress(0.3) -
                     QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.3)) > 0.01);
  }

  void motionComponentsFollowTheViewsReducedMotion() {
    const bool before = systemReducedMotion();
    // The setting belongs to the process. The guard puts it back even when a failed check leaves
    // the function early.
    const auto restore = qScopeGuard([before] { setSystemReducedMotion(before); });
    setSystemReducedMotion(false);
    QWidget root;
    auto* still = new QWidget(&root);
    setAnimationsDisabled(still, true);
    auto* moving = new QWidget(&root);
    QVERIFY(motion_seam::reducedMotion(still));
    QVERIFY(!motion_seam::reducedMotion(moving));
    // Without a widget only the process-wide setting can count, and it is off here.
    QVERIFY(!motion_seam::reducedMotion(nullptr));
    setSystemReducedMotion(true);
    QVERIFY2(motion_seam::reducedMotion(moving), "the process-wide request reaches the components");
    // Off again before the blocks are built; otherwise the moving one would stand still too.
    setSystemReducedMotion(false);

    // The blocks and the check mark have no setting of their own; what differs is the parent they
    // are built under.
    auto* stillBlock = new ShimmerBlock(120, 12, still);
    auto* movingBlock = new ShimmerBlock(120, 12, moving);
    auto* stillCheck = new AnimatedCheckMark(40, QColor(Qt::darkGreen), 4, {}, still);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(!stillBlock->controller());
    // The wait above takes real time, so this relies on the sweeps, 3600 ms in all, lasting longer
    // than the window takes to appear.
    QVERIFY(movingBlock->controller() && movingBlock->isSweeping());
    QCOMPARE(stillCheck->controller()->value(), 1.0);
    QCOMPARE(stillCheck->tickProgress(), 1.0);
  }

  void motionComponentsUseTheKitsCurves() {
    // The seam must give the kit's values, not similar ones. The last sample, 0.88, is where the
    // press spring is above 1.
    for (qreal t : {0.1, 0.5, 0.88}) {
      QCOMPARE(motion_seam::pressSpring().valueForProgress(t), pressSpringCurve().transform(t));
      QCOMPARE(motion_seam::sheetSpring().valueForProgress(t), sheetSpringCurve().transform(t));
      QCOMPARE(motion_seam::easeOutCubic().valueForProgress(t), easeOutCubicCurve.transform(t));
      QCOMPARE(motion_seam::easeInCubic().valueForProgress(t), easeInCubicCurve.transform(t));
    }
  }

  void shakeOffsets() {
    QCOMPARE(shakeOffset(0), 0.0);
    QVERIFY(std::abs(shakeOffset(1)) < 1e-9);
    // One sixth of the way the offset is 5 px; it stays within 6 px at all the sampled points.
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
    // The view has to be on screen first: a trigger set before that does not shake, as
    // aTriggerSetBeforeTheViewIsShownDoesNotShake checks.
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto running = [shake] { return shake->animation()->state() == QAbstractAnimation::Running; };
    // Stops the shake at once, so that running() afterwards reports only what the next trigger
    // did.
    auto settle = [shake] { shake->animation()->stop(); };

    shake->setTrigger(QVariant());
    QVERIFY(!running());
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QVERIFY(running());
    shake->animation()->pause();
    shake->animation()->setCurrentTime(50);  // t = 1/6: the widest swing
    // 50 ms at t = 1/6 means a shake of 300 ms. The child is moved by that offset, 5 px.
    QCOMPARE(shake->currentOffset(), shakeOffset(1.0 / 6));
    QCOMPARE(child->x(), 5);
    settle();
    shake->setTrigger(QStringLiteral("Sai mật khẩu"));
    QVERIFY2(!running(), "the same trigger again does not shake");
    shake->setTrigger(QStringLiteral("Email không hợp lệ"));
    QVERIFY(running());
    settle();
    shake->setTrigger(QVariant());
    QVERIFY2(!running(), "back to none does not shake");
    // The same text as two triggers ago. A trigger is compared with the one directly before it,
    // which was none, so this counts as new.
    shake->setTrigger(QStringLiteral("Email không hợp lệ"));
    QVERIFY2(running(), "a value after none shakes again");
    settle();

    // Set on the root, it holds for the shake below it: a new trigger neither starts the animation
    // nor moves the child.
    setAnimationsDisabled(&root, true);
    shake->setTrigger(QStringLiteral("Lỗi khác"));
    QVERIFY(!running());
    QCOMPARE(child->x(), 0);
  }

  // A trigger set while hidden is remembered but not played. Setting it again once shown is
  // therefore no change, and only a different value shakes.
  void aTriggerSetBeforeTheViewIsShownDoesNotShake() {
    QWidget root;
    setAnimationsDisabled(&root, false);
    auto* shake = new ShakeX(&root);
    shake->setChild(new QWidget);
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
    // Lets the shake run in real time. The limit of 3 s is ten times its 300 ms, which leaves room
    // for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(shake->animation()->state() == QAbstractAnimation::Stopped, 3000);
    QCOMPARE(shake->currentOffset(), 0.0);
    // The child must fill the frame again with no offset left over.
    QCOMPARE(child->geometry(), QRect(0, 0, 100, 20));
  }
};

CORVEL_TEST(MotionTest);

#include "tst_motion.moc"
