#pragma once
// What the motion components take from the kit's theme: the reduced-motion rule (animationsDisabled
// of motion_duration.h) and the shared curves of curves.h. Kept behind these few functions so that
// the components read one source.

#include <QEasingCurve>
#include <functional>

class QWidget;

namespace corvel::motion_seam {

// Whether the view's animations are disabled (animationsDisabled). Absent information counts as
// "motion on".
bool reducedMotion(const QWidget* view);

// Replaces the rule that reducedMotion() asks, for tests; an empty function restores the theme's.
using ReducedMotionQuery = std::function<bool(const QWidget* view)>;
void setReducedMotionQuery(ReducedMotionQuery query);

// Cubic (0.215, 0.61, 0.355, 1.0).
const QEasingCurve& easeOutCubic();
// Cubic (0.55, 0.055, 0.675, 0.19).
const QEasingCurve& easeInCubic();
// The spring of bottom sheets and of the slide of new items (mass 1, stiffness 220, ratio 0.9).
const QEasingCurve& sheetSpring();
// The spring of released presses and of the check mark's pop (mass 1, stiffness 380, ratio 0.82).
const QEasingCurve& pressSpring();

// The curve applied to the part of t between begin and end: 0 before begin, 1 after end.
qreal intervalValue(qreal t, qreal begin, qreal end, const QEasingCurve& curve);

}  // namespace corvel::motion_seam
