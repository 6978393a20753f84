/*
 * Builds the splash screen with and without reduced motion and checks its parts, their texts and
 * sizes, and the gaps between them. The parts are found by object name, so those names are part of
 * what is tested. The bouncing dots are then checked apart from the screen: first the scale of
 * each dot at chosen phases, which needs no window, then that the animation runs while the widget
 * is shown and stops when it is hidden.
 */
#include "app/ui/motion/motion_seam.h"
#include "app/ui/painters/brand_mark.h"
#include "app/ui/painters/brand_wordmark.h"
#include "app/ui/splash/bouncing_dots.h"
#include "app/ui/splash/splash_screen.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using namespace corvel;

class SplashScreenTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void buildsInBothMotionModes_data() {
    QTest::addColumn<bool>("reduced");
    QTest::newRow("animated") << false;
    QTest::newRow("reduced motion") << true;
  }
  void buildsInBothMotionModes() {
    QFETCH(bool, reduced);
    QWidget scope;
    // The query is shared by the whole process. It is set before the splash is built, so that
    // construction sees the row's value, and the guard clears it even when a check returns early;
    // later tests would otherwise inherit it.
    motion_seam::setReducedMotionQuery([reduced](const QWidget*) { return reduced; });
    const auto restore = qScopeGuard([] { motion_seam::setReducedMotionQuery({}); });
    auto* layout = new QVBoxLayout(&scope);
    auto* splash = new SplashScreen(&scope);
    layout->addWidget(splash);
    scope.resize(400, 600);
    scope.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scope));

    auto* mark = splash->findChild<BrandMark*>("splash-brand-mark");
    QVERIFY(mark);
    QCOMPARE(mark->sizeHint(), QSize(72, 72));
    QVERIFY(splash->findChild<BrandWordmark*>("splash-wordmark"));
    auto* subtitle = splash->findChild<QLabel*>("splash-subtitle");
    QVERIFY(subtitle);
    QCOMPARE(subtitle->text(), "Nhân viên");
    QCOMPARE(subtitle->font().pixelSize(), 14);
    QCOMPARE(subtitle->palette().color(QPalette::WindowText), QColor(0x64, 0x74, 0x8B));

    auto* bouncing = splash->findChild<BouncingDots*>("splash-loader");
    auto* still = splash->findChild<StaticDots*>("splash-loader-still");
    QCOMPARE(bouncing != nullptr, !reduced);
    QCOMPARE(still != nullptr, reduced);
    QWidget* loader = reduced ? static_cast<QWidget*>(still) : bouncing;
    if (reduced) {
      // Three dots of 8 with 3 on either side: 3 * 14 = 42 wide.
      QCOMPARE(still->sizeHint(), QSize(3 * (8 + 2 * 3), 26));
    } else {
      QCOMPARE(bouncing->sizeHint().height(), 26);
      QCOMPARE(bouncing->cycle(), std::chrono::milliseconds(1400));
    }

    // One column, centred, in the order mark, wordmark, subtitle, loader, with the given gaps.
    const int centre = splash->width() / 2;
    for (QWidget* w : {static_cast<QWidget*>(mark), splash->findChild<QWidget*>("splash-wordmark"),
                       static_cast<QWidget*>(subtitle), loader}) {
      // One pixel of slack, because the centres are whole numbers and odd widths round down.
      QVERIFY2(qAbs(w->geometry().center().x() - centre) <= 1, qPrintable(w->objectName()));
    }
    // QRect::bottom() is the last row inside the rectangle, so one more is taken off to get the
    // gap: a bottom of 81 and a next top of 100 leave 18 free rows.
    QCOMPARE(splash->findChild<QWidget*>("splash-wordmark")->geometry().top() - mark->geometry().bottom() - 1, 18);
    QCOMPARE(loader->geometry().top() - subtitle->geometry().bottom() - 1, 28);
    QVERIFY(mark->geometry().top() > 0);  // centred vertically, not at the top
    QVERIFY(!splash->grab().isNull());
  }

  // The three dots reach their full size one after the other, a fifth of the cycle apart.
  void theDotsBounceInTurn() {
    QCOMPARE(BouncingDots::dotScale(0, 0.25), 1.0);
    QCOMPARE(BouncingDots::dotScale(1, 0.45), 1.0);
    QCOMPARE(BouncingDots::dotScale(2, 0.65), 1.0);
    // Half a cycle after its peak at 0.25 the first dot has shrunk to nothing. The margin is
    // absolute because QCOMPARE's fuzzy comparison is relative and rejects a tiny remainder
    // against 0.
    QVERIFY(qAbs(BouncingDots::dotScale(0, 0.75)) < 1e-9);
    QVERIFY(BouncingDots::dotScale(1, 0.25) < BouncingDots::dotScale(0, 0.25));
  }

  void theDotsMoveOnlyWhileShown() {
    BouncingDots dots(26, Qt::black, std::chrono::milliseconds(200));
    dots.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dots));
    const qreal first = dots.phase();
    // Polls while the event loop runs, since the phase moves on with the animation's ticks.
    QTRY_VERIFY(dots.phase() != first);
    QVERIFY(dots.isAnimating());
    dots.hide();
    QVERIFY(!dots.isAnimating());
  }
};
CORVEL_TEST(SplashScreenTest);

#include "tst_splash_screen.moc"
