/*
 * Answers whether a view should hold still and hands out the shared easing curves with a helper
 * that applies one to part of a progress value. A replaceable query, empty at first, decides about
 * reduced motion, with the theme's rule as the fallback. Each curve is built on first use and
 * returned by reference from then on.
 */
#include "app/ui/motion/motion_seam.h"

#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"

#include <algorithm>

namespace corvel::motion_seam {

namespace {

ReducedMotionQuery& query() {
  static ReducedMotionQuery instance;
  return instance;
}

}  // namespace

bool reducedMotion(const QWidget* view) {
  const ReducedMotionQuery& ask = query();
  return ask ? ask(view) : animationsDisabled(view);
}

void setReducedMotionQuery(ReducedMotionQuery replacement) { query() = std::move(replacement); }

const QEasingCurve& easeOutCubic() {
  static const QEasingCurve curve = easeOutCubicEasing();
  return curve;
}

const QEasingCurve& easeInCubic() {
  static const QEasingCurve curve = easeInCubicEasing();
  return curve;
}

const QEasingCurve& sheetSpring() {
  static const QEasingCurve curve = sheetSpringEasing();
  return curve;
}

const QEasingCurve& pressSpring() {
  static const QEasingCurve curve = pressSpringEasing();
  return curve;
}

qreal intervalValue(qreal t, qreal begin, qreal end, const QEasingCurve& curve) {
  // An empty or reversed interval acts as a step at begin, which also keeps the division below
  // away from zero.
  if (end <= begin) return t < begin ? 0 : 1;
  const qreal local = std::clamp((t - begin) / (end - begin), qreal(0), qreal(1));
  // The ends skip the curve, so they come out as exactly 0 and 1 whatever it yields there.
  if (local == 0 || local == 1) return local;
  return curve.valueForProgress(local);
}

}  // namespace corvel::motion_seam
