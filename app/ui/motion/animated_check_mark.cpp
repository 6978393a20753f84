/*
 * Draws a check mark from a single controller that runs over the delay and the drawing time. Each
 * value change asks for a repaint, and paintEvent() works out pop scale and tick progress afresh
 * from the controller, so no animation state is kept besides it.
 */
#include "app/ui/motion/animated_check_mark.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"
#include "app/ui/painters/check_mark_painter.h"

#include <QPainter>

namespace corvel {

// A negative delay counts as none. delay_ must stay declared before controller_, whose duration is
// computed from it.
AnimatedCheckMark::AnimatedCheckMark(int size, QColor colour, qreal strokeWidth, std::chrono::milliseconds delay,
                                     QWidget* parent)
    : QWidget(parent),
      size_(size),
      colour_(colour),
      strokeWidth_(strokeWidth),
      delay_(std::max(delay, std::chrono::milliseconds(0))),
      controller_(new MotionController(delay_ + drawDuration, this)) {
  setFixedSize(size, size);
  connect(controller_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize AnimatedCheckMark::sizeHint() const { return {size_, size_}; }

void AnimatedCheckMark::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding the widget and showing it again does not replay the mark.
  if (!firstStart_) return;
  firstStart_ = false;
  if (motion_seam::reducedMotion(this)) {
    controller_->jumpToEnd();
  } else {
    controller_->forwardFromZero();
  }
}

bool AnimatedCheckMark::isDrawn() const {
  const qreal total = qreal(controller_->duration());
  return !(delay_.count() > 0 && controller_->value() < qreal(delay_.count()) / total);
}

qreal AnimatedCheckMark::markScale() const {
  const qreal total = qreal(controller_->duration());
  const qreal d = qreal(delay_.count());
  // With a delay of 100 ms the total is 460 ms, and the pop spans 100 / 460 to 420 / 460, about
  // 0.22 to 0.91.
  const qreal s = motion_seam::intervalValue(controller_->value(), d / total, (d + popDuration.count()) / total,
                                             motion_seam::pressSpring());
  return 0.6 + 0.4 * s;
}

qreal AnimatedCheckMark::tickProgress() const {
  const qreal total = qreal(controller_->duration());
  // For that same delay the tick starts at 240 / 460, about 0.52, while the pop is still going.
  const qreal d = qreal(delay_.count());
  return motion_seam::intervalValue(controller_->value(), (d + tickDelay.count()) / total, 1,
                                    motion_seam::easeOutCubic());
}

void AnimatedCheckMark::paintEvent(QPaintEvent*) {
  if (!isDrawn()) return;
  QPainter painter(this);
  const qreal scale = markScale();
  const QPointF centre = QRectF(rect()).center();
  // Moving the centre to the origin and back makes the mark scale about its middle instead of its
  // corner.
  painter.translate(centre);
  painter.scale(scale, scale);
  painter.translate(-centre);
  CheckMarkPainter(colour_, strokeWidth_, tickProgress()).paint(painter, QSizeF(size()));
}

}  // namespace corvel
