/*
 * Drives a card wrapped around a real button and checks its press and hover motion without waiting
 * for real time. In the first case an input event starts an animation, which is then paused and
 * moved to its end by hand, so the value read back does not depend on the clock. The second case
 * disables animations on the root before the card is built and expects a press to leave the scale
 * at 1.0.
 */
#include "app/ui/motion/pressable_card.h"
#include "app/ui/motion_duration.h"
#include "tests/support/test_main.h"

#include <QEnterEvent>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

using namespace corvel;

class PressableCardTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void childHandlesItsOwnTaps() {
    QWidget root;
    setAnimationsDisabled(&root, false);
    auto* button = new QPushButton(QStringLiteral("Open"));
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* card = new PressableCard(button, &root);
    card->resize(200, 80);
    root.resize(220, 100);
    root.show();
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(card->isPressed());
    QCOMPARE(card->scaleAnimation()->duration(), 140);
    card->scaleAnimation()->pause();
    card->scaleAnimation()->setCurrentTime(140);
    QCOMPARE(card->scale(), PressableCard::pressedScale);
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(!card->isPressed());
    QCOMPARE(clicks, 1);  // the press was watched, not taken
    QCOMPARE(card->scaleAnimation()->duration(), 320);
    card->scaleAnimation()->pause();
    card->scaleAnimation()->setCurrentTime(320);
    QCOMPARE(card->scale(), 1.0);

    // Sent straight to the card, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(card, &enter);
    QVERIFY(card->isHovered());
    card->hoverAnimation()->pause();
    card->hoverAnimation()->setCurrentTime(140);
    QCOMPARE(card->hoverValue(), 1.0);
    // Negative y is up: a fully hovered card is painted higher by lift.
    QCOMPARE(card->paintedOffset(), QPointF(0, -PressableCard::lift));
  }

  void reducedMotionShowsTheBareChild() {
    QWidget root;
    setAnimationsDisabled(&root, true);
    auto* button = new QPushButton(QStringLiteral("Open"));
    auto* card = new PressableCard(button, &root);
    root.show();
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(card->scaleAnimation()->state() == QAbstractAnimation::Stopped);
    QCOMPARE(card->scale(), 1.0);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(card->paintedScale(), 1.0);
  }
};

CORVEL_TEST(PressableCardTest);
#include "tst_pressable_card.moc"
