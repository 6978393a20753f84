/*
 * An event filter on the viewport and its descendants runs a small state machine: a left press
 * arms it, a long enough move starts the drag, and the release ends it. Until the drag starts,
 * events go on to the pressed widget, so plain clicks work. From then on moves and the final
 * release are swallowed, and the scroll bars follow the pointer.
 */
#include "app/ui/scroll/drag_scroll_area.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvel {

namespace {

// Far outside anything, so that the pressed widget lets go without a click.
constexpr qreal nowhere = -1e6;

}  // namespace

DragScrollArea::DragScrollArea(QAbstractScrollArea* view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  setSizePolicy(view->sizePolicy());
  watch(view->viewport());
}

// Mouse events go to the innermost widget first, so each descendant needs the filter, not just the
// viewport.
void DragScrollArea::watch(QObject* object) {
  object->installEventFilter(this);
  for (QObject* child : object->children()) watch(child);
}

bool DragScrollArea::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // The child may still be under construction here, so watch() uses nothing beyond its QObject
    // part.
    case QEvent::ChildAdded: watch(static_cast<QChildEvent*>(event)->child()); break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The same press passed on to a parent is not a new press.
      const bool propagated = state_ != State::idle && event == lastPress_ && mouse->timestamp() == lastPressTime_;
      if (mouse->button() == Qt::LeftButton && !propagated && watched->isWidgetType()) {
        // A later event can reuse the same address, so the timestamp is kept beside it to tell the
        // two apart.
        lastPress_ = event;
        lastPressTime_ = mouse->timestamp();
        state_ = State::pressed;
        pressPosition_ = mouse->globalPosition();
        // Each move is measured from these starting values, so rounding errors do not add up
        // during a drag.
        startValues_ = QPoint(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
        pressed_ = static_cast<QWidget*>(watched);
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (state_ == State::idle) break;
      // The release may have gone unseen; a move without the left button ends the stale press.
      if (!(mouse->buttons() & Qt::LeftButton)) {
        state_ = State::idle;
        break;
      }
      if (state_ == State::pressed) {
        const QPointF moved = mouse->globalPosition() - pressPosition_;
        if (moved.manhattanLength() < QApplication::startDragDistance()) break;
        state_ = State::dragging;
        cancelPress();
      }
      scrollTo(mouse->globalPosition());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The release sent by cancelPress() passes through this filter too; it must reach the widget
      // without ending the drag.
      if (cancelling_ || mouse->button() != Qt::LeftButton) break;
      const bool dragged = state_ == State::dragging;
      state_ = State::idle;
      pressed_ = nullptr;
      if (dragged) return true;
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void DragScrollArea::scrollTo(QPointF globalPosition) {
  const QPointF moved = globalPosition - pressPosition_;
  // The content follows the pointer: from a value of 100, a move 30 px to the left gives 130. The
  // scroll bar clamps values outside its range.
  view_->horizontalScrollBar()->setValue(startValues_.x() - qRound(moved.x()));
  view_->verticalScrollBar()->setValue(startValues_.y() - qRound(moved.y()));
}

void DragScrollArea::cancelPress() {
  QWidget* target = pressed_;
  if (!target) return;
  cancelling_ = true;
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(nowhere, nowhere), QPointF(nowhere, nowhere), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  cancelling_ = false;
}

}  // namespace corvel
