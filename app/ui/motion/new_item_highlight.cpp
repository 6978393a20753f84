/*
 * Plays an entry motion on the first show only, with one controller driving growth and slide and
 * another driving the fading box. Both report to a single refresh, which recomputes height, offset
 * and overlay from their current values, so the order of their ticks does not matter.
 */
#include "app/ui/motion/new_item_highlight.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"

namespace corvel {

NewItemHighlight::NewItemHighlight(QWidget* child, qreal radius, QMargins padding, QWidget* parent, QColor tint)
    : MotionFrame(parent),
      slide_(new MotionController(slideDuration, this)),
      fade_(new MotionController(fadeDuration, this)),
      tint_(tint),
      radius_(radius),
      padding_(padding) {
  setChild(child);
  reduced_ = motion_seam::reducedMotion(this);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
  connect(fade_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
  refresh();
}

qreal NewItemHighlight::overlayOpacity() const { return 1 - fade_->value(); }

void NewItemHighlight::showEvent(QShowEvent* event) {
  MotionFrame::showEvent(event);
  if (!started_) start();
}

void NewItemHighlight::start() {
  started_ = true;
  // Asked again because the answer can come from an ancestor, and the parents may have changed
  // since construction.
  reduced_ = motion_seam::reducedMotion(this);
  if (reduced_) {
    slide_->jumpToEnd();
  } else {
    slide_->forwardFromZero();
  }
  fade_->forwardFromZero();
  refresh();
}

void NewItemHighlight::refresh() {
  QColor box = tint_;
  // The tint's own alpha is kept as a factor: an opaque tint gives 0.12, a half-transparent one
  // 0.06.
  box.setAlphaF(tint_.alphaF() * tintOpacity);
  setOverlay(box, radius_, padding_, overlayOpacity());
  if (reduced_) {
    setHeightFactor(1);
    setChildPaint(1, {});
    return;
  }
  const qreal a = slide_->value();
  setHeightFactor(motion_seam::intervalValue(a, 0, growShare, motion_seam::easeOutCubic()));
  // A curve value of 0 puts the child 12 px above its place, 1 puts it at rest, and a spring value
  // above 1 carries it slightly below.
  setChildPaint(1, QPointF(0, (motion_seam::sheetSpring().valueForProgress(a) - 1) * slideDistance));
}

}  // namespace corvel
