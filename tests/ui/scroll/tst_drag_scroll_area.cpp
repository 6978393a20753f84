/*
 * Drives a DragScrollArea around a row of buttons with hand-made mouse events and reads the result
 * from the horizontal scroll bar and the buttons' clicked signals. The events go to the button
 * under the cursor, not to the area, because the area has to tell a drag from a click while its
 * children receive the mouse. Each test gets a fresh area from init(), so scrolling starts at 0.
 */
#include "app/ui/scroll/drag_scroll_area.h"
#include "tests/support/test_main.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace corvel;

namespace {

// Takes a screen position because the chips move under the cursor as the row scrolls; the local
// position is worked out afresh from where the target is now. A move names no button of its own,
// and the held ones go in buttons, so a release passes NoButton there. Delivery is synchronous, so
// the effect can be checked on the next line.
void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
  const QPointF local = target->mapFromGlobal(QPointF(global));
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

class DragScrollAreaTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Twelve chips of 80 make at least 960 in an area 300 wide. The drags below need that room,
    // since a short scroll range would clamp their values.
    for (int i = 0; i < 12; ++i) {
      auto* chip = new QPushButton(QStringLiteral("chip %1").arg(i));
      chip->setFixedWidth(80);
      layout->addWidget(chip);
    }
    view_ = new QScrollArea;
    view_->setWidget(row);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_ = new DragScrollArea(view_);
    area_->resize(300, 80);
    area_->show();
    QVERIFY(QTest::qWaitForWindowExposed(area_));
    QVERIFY(view_->horizontalScrollBar()->maximum() > 200);
  }
  void cleanup() { delete area_; }

  void aMouseDragScrollsAndDoesNotClick() {
    auto* chip = view_->widget()->findChildren<QPushButton*>().at(1);
    QSignalSpy clicked(chip, &QPushButton::clicked);
    const QPoint start = chip->mapToGlobal(chip->rect().center());
    send(chip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QVERIFY(chip->isDown());
    send(chip, QEvent::MouseMove, start - QPoint(40, 0), Qt::LeftButton);
    QVERIFY(area_->isDragging());
    // The chip took the press first, so the start of the drag has to lift it again; a chip still
    // down would emit clicked on release.
    QVERIFY(!chip->isDown());
    send(chip, QEvent::MouseMove, start - QPoint(120, 0), Qt::LeftButton);
    // Scrolling counts from the press point, with nothing taken off for the distance needed to
    // recognise a drag.
    QCOMPARE(view_->horizontalScrollBar()->value(), 120);
    send(chip, QEvent::MouseButtonRelease, start - QPoint(120, 0), Qt::NoButton);
    QVERIFY(!area_->isDragging());
    QCOMPARE(clicked.count(), 0);

    // Dragging back the other way scrolls back.
    send(chip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Moving right lowers the value from where the first drag left it: 120 - 50 = 70.
    send(chip, QEvent::MouseMove, start + QPoint(50, 0), Qt::LeftButton);
    send(chip, QEvent::MouseButtonRelease, start + QPoint(50, 0), Qt::NoButton);
    QCOMPARE(view_->horizontalScrollBar()->value(), 70);
    QCOMPARE(clicked.count(), 0);
  }

  void aClickStaysAClick() {
    auto* chip = view_->widget()->findChildren<QPushButton*>().at(2);
    QSignalSpy clicked(chip, &QPushButton::clicked);
    const QPoint at = chip->mapToGlobal(chip->rect().center());
    send(chip, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(chip, QEvent::MouseMove, at + QPoint(1, 0), Qt::LeftButton);  // within the drag distance
    send(chip, QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::NoButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(view_->horizontalScrollBar()->value(), 0);
  }

  void childrenAddedLaterDragToo() {
    // Added after the area was built, so its mouse events count as drags only if the area also
    // picks up new children.
    auto* late = new QPushButton(QStringLiteral("late"), view_->widget());
    late->setGeometry(10, 10, 60, 30);
    late->show();
    const QPoint start = late->mapToGlobal(late->rect().center());
    send(late, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(late, QEvent::MouseMove, start - QPoint(60, 0), Qt::LeftButton);
    send(late, QEvent::MouseButtonRelease, start - QPoint(60, 0), Qt::NoButton);
    QCOMPARE(view_->horizontalScrollBar()->value(), 60);
  }

 private:
  QScrollArea* view_ = nullptr;
  DragScrollArea* area_ = nullptr;
};
CORVEL_TEST(DragScrollAreaTest);

#include "tst_drag_scroll_area.moc"
