/*
 * Drives the welcome tour inside a real window and checks its layout, its page slide and its mouse
 * drag. Each test builds a TourScreen, signs a staff member in so that the gate makes the tour,
 * and then measures the tour's widgets. The screen starts with animations off, so clicks take
 * effect at once; only the slide test turns them on and has to wait for the end states. Drags are
 * made of hand-built mouse events sent to a label inside a page.
 */
#include "app/ui/curves.h"
#include "tests/shell/tour/tour_screen.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVariantAnimation>

using namespace corvel;
using namespace corvel::test;

namespace {

// A left-button event at a global position, sent to `target` as the window system would.
void sendMouse(QWidget* target, QEvent::Type type, QPoint global) {
  const QPointF local = target->mapFromGlobal(QPointF(global));
  // Qt reports the button that changed apart from the buttons held down. A move changes none but
  // holds the left one; a release changes the left one and holds none.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
  // sendEvent delivers before it returns, so the event can live on the stack and the test can
  // check the result on the next line.
  QApplication::sendEvent(target, &event);
}

}  // namespace

class WelcomeTourTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theLayoutFollowsTheWindowWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("contentWidth");  // the card's in the wide layout
    // The wide layout begins at exactly 720. Below it the pager is measured instead of the card:
    // 460 wide in a window of 719, and 390 - 48 = 342 in one of 390.
    QTest::newRow("720") << 720 << true << 460;
    QTest::newRow("719") << 719 << false << 460;
    QTest::newRow("390") << 390 << false << 390 - 48;
    QTest::newRow("1280, a desktop") << 1280 << true << 520;
  }
  void theLayoutFollowsTheWindowWidth() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(int, contentWidth);
    TourScreen screen(TourScreenOptions{.size = QSize(width, 800)});
    screen.signIn(tourStaff("s1", "p1"));
    WelcomeTour* tour = screen.tour();
    QVERIFY(tour);
    QCOMPARE(tour->isWideLayout(), wide);
    auto* backdrop = screen.app->find("tour-wide-backdrop");
    auto* card = screen.app->find("tour-card");
    QVERIFY(backdrop && card);
    QCOMPARE(backdrop->isVisible(), wide);
    QCOMPARE(card->isVisible(), wide);
    QCOMPARE(wide ? card->width() : tour->pager()->width(), contentWidth);
    // The content stays centred across.
    const QWidget* content = wide ? card : tour->pager();
    const QPoint left = content->mapTo(tour, QPoint(0, 0));
    // Compares the left margin with the right one. An odd remainder cannot be split evenly: 719 -
    // 460 = 259 leaves 129 and 130, hence the tolerance of one pixel.
    QVERIFY(qAbs(left.x() - (width - content->width() - left.x())) <= 1);
  }

  void theWideLayoutResizesWithTheWindow() {
    TourScreen screen(TourScreenOptions{.size = QSize(800, 600)});
    screen.signIn(tourStaff("s1", "p1"));
    QVERIFY(screen.tour()->isWideLayout());
    // One pixel under the limit and then back on it, with the same tour open, so the layout has to
    // follow a resize and not just the size at creation.
    screen.app->resize(QSize(719, 600));
    QVERIFY(!screen.tour()->isWideLayout());
    QVERIFY(!screen.app->find("tour-card")->isVisible());
    screen.app->resize(QSize(720, 600));
    QVERIFY(screen.app->find("tour-card")->isVisible());
  }

  void thePageAreaHeightFollowsTheWindowHeight_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("height");
    QTest::newRow("wide, 500 high") << QSize(1280, 500) << 280;
    QTest::newRow("wide, 650 high") << QSize(1280, 650) << 350;
    QTest::newRow("wide, 900 high") << QSize(1280, 900) << 420;
    // Narrow: all the height but the Skip row, the gaps, the dots and the button.
    QTest::newRow("narrow, 844 high") << QSize(390, 844) << 844 - 44 - 16 - 8 - 20 - 48 - 16;
  }
  void thePageAreaHeightFollowsTheWindowHeight() {
    QFETCH(QSize, size);
    QFETCH(int, height);
    TourScreen screen(TourScreenOptions{.size = size});
    screen.signIn(tourStaff("s1", "p1"));
    QCOMPARE(screen.tour()->pager()->height(), height);
  }

  void nextSlidesToTheNextPage_data() {
    QTest::addColumn<bool>("reducedMotion");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
  }
  void nextSlidesToTheNextPage() {
    QFETCH(bool, reducedMotion);
    TourScreen screen;
    // Overrides the screen's default of no animations, and does so before the sign-in that creates
    // the tour.
    setAnimationsDisabled(screen.app->window.get(), reducedMotion);
    screen.signIn(tourStaff("s1", "p1"));
    WelcomeTour* tour = screen.tour();
    screen.pressMain();
    const QVariantAnimation* slide = tour->pager()->animation();
    // With reduced motion nothing is left to wait for after the click: page and dot are already at
    // their end values, so plain comparisons are enough.
    if (reducedMotion) {
      QCOMPARE(slide->state(), QAbstractAnimation::Stopped);
      QCOMPARE(tour->pageIndex(), 1);
      QCOMPARE(tour->dots()->emphasisOf(1), 1.0);
      return;
    }
    QCOMPARE(slide->state(), QAbstractAnimation::Running);
    QCOMPARE(slide->duration(), 250);
    QCOMPARE(slide->easingCurve().valueForProgress(0.3), easeOutProgress(0.3));
    // The page index, the slide and the dots reach their ends at different moments, the slide
    // taking 250 ms and the dots 200 ms, so each is polled for separately.
    QTRY_COMPARE(tour->pageIndex(), 1);
    QCOMPARE(tour->dots()->animation()->duration(), 200);
    QTRY_COMPARE(slide->state(), QAbstractAnimation::Stopped);
    QCOMPARE(tour->pager()->position(), 1.0);
    QTRY_COMPARE(tour->dots()->emphasisOf(1), 1.0);
    QCOMPARE(tour->dots()->emphasisOf(0), 0.0);
  }

  void aMouseDragTurnsThePage_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<qreal>("drag");  // in page widths, to the right
    QTest::addColumn<int>("page");
    // A negative drag goes left, towards later pages. A third of a page is enough to turn it, a
    // tenth falls back to the page it started from.
    QTest::newRow("a third to the left") << 0 << -0.33 << 1;
    QTest::newRow("a tenth to the left") << 0 << -0.1 << 0;
    // There is no page before the first, so the position is held at 0 instead of going to -0.4.
    QTest::newRow("to the right on the first page") << 0 << 0.4 << 0;
    QTest::newRow("a quarter to the right") << 2 << 0.25 << 1;
    // One drag can pass more than one page: 1.5 widths from page 0 puts the position at 1.5, and
    // the release settles on page 2.
    QTest::newRow("one and a half to the left") << 0 << -1.5 << 2;
  }
  void aMouseDragTurnsThePage() {
    QFETCH(int, from);
    QFETCH(qreal, drag);
    QFETCH(int, page);
    TourScreen screen;
    screen.signIn(tourStaff("s1", "p1"));
    WelcomeTour* tour = screen.tour();
    // Animations are off here, so each click has fully arrived on its page before the next one.
    for (int i = 0; i < from; ++i) screen.pressMain();
    QCOMPARE(tour->pageIndex(), from);
    TourPager* pager = tour->pager();
    // Pressed on the page's title, as a user would.
    QWidget* title = pager->page(from)->findChild<QLabel*>();
    const QPoint start = title->mapToGlobal(title->rect().center());
    // Dragging right lowers the position: from page 2, a quarter of the width gives 2 - 0.25 =
    // 1.75, and the release then lands on page 1. Rounding to whole pixels is why the check below
    // uses the moved distance and not the fraction.
    const int moved = qRound(drag * pager->width());
    const QPoint end = start + QPoint(moved, 0);
    // The events go to the label, not to the pager, so the pager has to notice a drag that begins
    // on one of its pages' children.
    sendMouse(title, QEvent::MouseButtonPress, start);
    sendMouse(title, QEvent::MouseMove, start + QPoint(moved / 2, 0));
    sendMouse(title, QEvent::MouseMove, end);
    // The pages follow the pointer.
    QCOMPARE(pager->position(), std::clamp(from - qreal(moved) / pager->width(), 0.0, pager->count() - 1.0));
    sendMouse(title, QEvent::MouseButtonRelease, end);
    screen.app->settle();
    QCOMPARE(tour->pageIndex(), page);
    QCOMPARE(pager->position(), qreal(page));
  }
};

CORVEL_TEST(WelcomeTourTest);
#include "tst_welcome_tour.moc"
