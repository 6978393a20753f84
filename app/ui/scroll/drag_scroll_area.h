#pragma once
// Wraps a scroll view so that a mouse can drag its content as a finger can (rows of chips on the
// desktop). A press followed by a move of more than the drag distance scrolls and no longer
// counts as a click on what was pressed; a press and release without moving stays a click.

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace corvel {

class DragScrollArea : public QWidget {
  Q_OBJECT
 public:
  // Takes the scroll view (owned by this widget).
  explicit DragScrollArea(QAbstractScrollArea* view, QWidget* parent = nullptr);

  QAbstractScrollArea* view() const { return view_; }
  bool isDragging() const { return state_ == State::dragging; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class State { idle, pressed, dragging };

  void watch(QObject* object);
  void scrollTo(QPointF globalPosition);
  void cancelPress();

  QAbstractScrollArea* view_;
  State state_ = State::idle;
  QPointF pressPosition_;
  QPoint startValues_;
  QPointer<QWidget> pressed_;
  const QEvent* lastPress_ = nullptr;  // compared only, never used
  quint64 lastPressTime_ = 0;
  bool cancelling_ = false;
};

}  // namespace corvel
