/*
 * Lays pages side by side and moves them by one fractional position, in pages. Drags, slides and
 * setPages all end in setPosition, which places the pages and reports a new nearest page. Mouse
 * events are caught by an event filter on the pager and on every widget below it, so a drag can
 * begin on a page's child. A release hands its target to settle, which slides there or jumps.
 */
#include "app/shell/welcome_tour/tour_pager.h"

#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace corvel {

TourPager::TourPager(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  animation_->setEasingCurve(easeOutEasing());
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { setPosition(value.toReal()); });
  // The pager filters its own events too, so a press beside the children is handled by the same
  // code.
  watch(this);
}

void TourPager::setPages(const QList<QWidget*>& pages) {
  // Remembered before the list changes, so the page can be found again at its new index.
  QWidget* shown = currentPage_ < pages_.size() ? pages_.at(currentPage_).data() : nullptr;
  for (const QPointer<QWidget>& page : std::as_const(pages_)) {
    if (page && !pages.contains(page.data())) delete page.data();
  }
  pages_.clear();
  for (QWidget* page : pages) {
    pages_ << page;
    if (page->parentWidget() != this) {
      page->setParent(this);
      watch(page);
      // A widget is hidden when it gets a new parent, so it has to be shown again.
      page->show();
    }
  }
  animation_->stop();
  // If the shown page was deleted above, it isn't in the new list; the pointer is only compared,
  // never followed.
  const qsizetype kept = shown ? pages.indexOf(shown) : -1;
  const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
  // Without the old page the nearest valid index is used: at position 2 with two pages left, it
  // becomes 1. An empty list gives 0.
  setPosition(kept >= 0 ? static_cast<qreal>(kept) : std::clamp<qreal>(std::round(position_), 0, last));
  placePages();
}

void TourPager::animateToPage(int index) {
  if (pages_.isEmpty()) return;
  settle(std::clamp(index, 0, static_cast<int>(pages_.size()) - 1), motionDuration(this, pageDuration));
}

void TourPager::settle(qreal target, std::chrono::milliseconds duration) {
  animation_->stop();
  // qFuzzyCompare compares relatively and fails to match near zero; adding 1 to both sides makes
  // it work for page 0.
  if (duration.count() <= 0 || qFuzzyCompare(target + 1, position_ + 1)) {
    setPosition(target);
    return;
  }
  animation_->setDuration(static_cast<int>(duration.count()));
  // Starts from the current position, so a slide can take over from a drag or from an interrupted
  // slide.
  animation_->setStartValue(position_);
  animation_->setEndValue(target);
  animation_->start();
}

void TourPager::setPosition(qreal position) {
  position_ = position;
  placePages();
  const int nearest = static_cast<int>(std::lround(position_));
  // The signal comes once for each change of the nearest page, and only after the pages are
  // placed. Halves round up here: 1.5 counts as page 2.
  if (nearest != currentPage_) {
    currentPage_ = nearest;
    Q_EMIT pageChanged(nearest);
  }
}

void TourPager::placePages() {
  const int pageWidth = width();
  for (int i = 0; i < pages_.size(); ++i) {
    if (QWidget* page = pages_.at(i)) {
      // With a width of 400 and position 1.5, page 1 lies at -200 and page 2 at 200. A page
      // deleted elsewhere reads as null and leaves its slot empty.
      page->setGeometry(static_cast<int>(std::lround((i - position_) * pageWidth)), 0, pageWidth, height());
    }
  }
}

void TourPager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePages();
}

// Goes down the whole tree, since an event filter sees only the events of the object it is
// installed on.
void TourPager::watch(QObject* object) {
  object->installEventFilter(this);
  for (QObject* child : object->children()) {
    if (child->isWidgetType()) watch(child);
  }
}

bool TourPager::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Widgets added later to a watched one are picked up here, so drags can start on them as well.
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) watch(child);
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A press that a child passed on up is the same press.
      if (mouse->button() != Qt::LeftButton || pressed_ || width() <= 0) break;
      // A running slide would otherwise go on moving the pages against the drag.
      animation_->stop();
      pressed_ = true;
      dragging_ = false;
      // Global coordinates are needed because the events come from different children, whose own
      // origins move with the pages.
      pressX_ = mouse->globalPosition().x();
      pressPosition_ = position_;
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_) break;
      // The button is up although no release arrived here; dropping the press lets the next one be
      // accepted.
      if (!(mouse->buttons() & Qt::LeftButton)) {
        pressed_ = dragging_ = false;
        break;
      }
      const qreal moved = mouse->globalPosition().x() - pressX_;
      // Small movements stay with the child as part of a click; once the drag has begun, the
      // threshold no longer applies.
      if (!dragging_ && std::abs(moved) < QApplication::startDragDistance()) break;
      dragging_ = true;
      const qreal last = std::max(0, static_cast<int>(pages_.size()) - 1);
      // Moving the pointer left raises the position: 100 px left at a width of 400 turns 1 into
      // 1.25.
      setPosition(std::clamp(pressPosition_ - moved / width(), qreal(0), last));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !pressed_) break;
      const bool dragged = dragging_;
      pressed_ = dragging_ = false;
      if (!dragged) break;
      const qreal covered = position_ - pressPosition_;
      const qreal from = std::round(pressPosition_);
      qreal target = std::round(position_);
      // From page 1, a drag to 1.25 rounds to 1 but covers more than 0.2, so the target becomes 2;
      // a drag to 1.15 goes back to 1. With max, a longer drag keeps its farther page: 2.6 settles
      // on 3.
      if (covered >= swipeFraction) target = std::max(target, from + 1);
      if (covered <= -swipeFraction) target = std::min(target, from - 1);
      const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
      // The step to the next page can pass the end: a press at 1.7 dragged to 2, the last page,
      // gives 3, which is clamped to 2.
      settle(std::clamp<qreal>(target, 0, last), motionDuration(this, pageDuration));
      return true;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvel
