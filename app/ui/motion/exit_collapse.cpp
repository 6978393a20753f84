/*
 * Plays a fade and then a height collapse on two controllers, both of which feed refresh(), where
 * their values become the frame's height factor and the child's opacity, offset and scale.
 */
#include "app/ui/motion/exit_collapse.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"

#include <algorithm>

namespace corvel {

ExitCollapse::ExitCollapse(QWidget* child, QWidget* parent)
    : MotionFrame(parent),
      size_(new MotionController(collapseDuration, this)),
      fade_(new MotionController(fadeDuration, this)) {
  setChild(child);
  // Full height is value 1, from which reverse() can collapse it. The signals are not connected
  // yet, so the refresh() below applies it.
  size_->jumpToEnd();
  connect(size_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
  connect(fade_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
  refresh();
}

void ExitCollapse::refresh() {
  setHeightFactor(motion_seam::easeOutCubic().valueForProgress(size_->value()));
  const qreal a = motion_seam::easeInCubic().valueForProgress(fade_->value());
  if (motion_seam::reducedMotion(this)) {
    setChildPaint(1 - a, {});
  } else {
    // The shrinking is over by a = 0.25, where the scale reaches 1 - 0.03 = 0.97.
    setChildPaint(1 - a, QPointF(slideDistance * a, 0), 1 - shrink * std::clamp(4 * a, qreal(0), qreal(1)));
  }
}

QCoro::Task<> ExitCollapse::runExitAnimation() {
  QPointer<ExitCollapse> self(this);
  const bool reduced = motion_seam::reducedMotion(this);
  fade_->setDuration(static_cast<int>((reduced ? reducedFadeDuration : fadeDuration).count()));
  fade_->forward();
  QPointer<QAbstractAnimation> fading(fade_);
  co_await untilStopped(fading);
  // `self` is tested first, since the members are gone if the widget was destroyed during the
  // wait. A fade cut short leaves the height alone.
  if (!self || reduced || fade_->value() < 1) co_return;
  size_->reverse();
  QPointer<QAbstractAnimation> collapsing(size_);
  co_await untilStopped(collapsing);
}

}  // namespace corvel
