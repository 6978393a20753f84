/*
 * Decides once, on the first show, how an item appears: still, inside a highlight, or fading in
 * through a controller of its own. The nearest scope, if there is one, supplies the position and
 * may refuse an item whose key it knows; without a scope the index serves as the position. The
 * controller exists only for the fade.
 */
#include "app/ui/motion/staggered_fade_in.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"
#include "app/ui/motion/new_item_highlight.h"
#include "app/ui/motion/stagger_scope.h"

namespace corvel {

StaggeredFadeIn::StaggeredFadeIn(int index, QWidget* child, QWidget* parent)
    : MotionFrame(parent), index_(index), content_(child) {
  setChild(child);
}

QString StaggeredFadeIn::registryKey() const {
  // The prefixes keep an explicit key "3" apart from the item at index 3.
  return key_ ? QStringLiteral("key:") + *key_ : QStringLiteral("index:") + QString::number(index_);
}

void StaggeredFadeIn::showEvent(QShowEvent* event) {
  MotionFrame::showEvent(event);
  if (!entered_) {
    entered_ = true;
    enter();
  }
}

void StaggeredFadeIn::enter() {
  int position = index_;
  bool late = false;
  if (StaggerScope* scope = StaggerScope::of(this)) {
    const std::optional<StaggerScope::Entry> entry = scope->enter(registryKey(), index_);
    if (!entry) return;
    position = entry->position;
    late = entry->late;
  }
  if (late && highlightNew_) {
    highlighting_ = true;
    // The highlight takes the child over before setChild() runs, so the frame's previous child
    // already has a new parent and is left there. content_ still points to the original child.
    setChild(new NewItemHighlight(child(), highlightRadius_, highlightPadding_));
    return;
  }
  if (noAnimation_ || index_ >= staggeredItems || motion_seam::reducedMotion(this)) return;

  delay_ = stepDelay * position;
  const auto total = delay_ + entryDuration;
  // The share of the run spent waiting: position 3 waits 90 ms of 290, so the curve begins at
  // about 0.31.
  curveBegin_ = qreal(delay_.count()) / qreal(total.count());
  controller_ = new MotionController(total, this);
  connect(controller_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
  controller_->forwardFromZero();
  refresh();
}

void StaggeredFadeIn::refresh() {
  if (!controller_) return;
  const qreal v =
      qBound(qreal(0), motion_seam::intervalValue(controller_->value(), curveBegin_, 1, motion_seam::easeOutCubic()),
             qreal(1));
  // Opacity and rise share one value: at v = 0.25 the child is a quarter visible and 6 px below
  // its place.
  setChildPaint(v, QPointF(0, (1 - v) * riseDistance));
}

}  // namespace corvel
