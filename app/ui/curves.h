#pragma once
// The kit's easing curves: the cubic Béziers of the design and the two springs, each usable as a
// QEasingCurve (one free function per curve, as QEasingCurve::setCustomType takes a plain
// function pointer).

#include <QEasingCurve>
#include <QtGlobal>

namespace corvel {

// A cubic Bézier from (0, 0) to (1, 1) through the control points (x1, y1) and (x2, y2).
class CubicCurve {
 public:
  constexpr CubicCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  // y at the point of the curve whose x is t (t clamped to [0, 1]).
  double transform(double t) const;

 private:
  double x1_, y1_, x2_, y2_;
};

inline constexpr CubicCurve easeOutCubicCurve{0.215, 0.61, 0.355, 1.0};
inline constexpr CubicCurve easeInCubicCurve{0.55, 0.055, 0.675, 0.19};
inline constexpr CubicCurve easeOutCurve{0.0, 0.0, 0.58, 1.0};

// A damped spring.
struct SpringDescription {
  double mass;
  double stiffness;
  double dampingRatio;
  // ratio × 2 × √(stiffness × mass)
  double dampingCoefficient() const;
};

inline constexpr SpringDescription sheetSpring{1, 220, 0.9};
inline constexpr SpringDescription pressSpring{1, 380, 0.82};

// A spring released from 0 towards 1 at rest, followed for 0.32 s and scaled so that it ends
// exactly at 1. The press spring passes 1 slightly (about 1.002 near t = 0.88) before settling.
class SpringCurve {
 public:
  static constexpr double durationSeconds = 0.32;

  explicit SpringCurve(SpringDescription spring);
  double transform(double t) const;
  // The spring's position after `seconds`, unscaled.
  double position(double seconds) const;
  // position(0.32), the normaliser.
  double endPosition() const { return end_; }

 private:
  double omega0_;
  double zeta_;
  double omegaD_;
  double end_;
};

// The shared curves, built once.
const SpringCurve& pressSpringCurve();
const SpringCurve& sheetSpringCurve();

// Plain functions of progress, for QEasingCurve::setCustomType.
qreal pressSpringProgress(qreal t);
qreal sheetSpringProgress(qreal t);
qreal easeOutCubicProgress(qreal t);
qreal easeInCubicProgress(qreal t);
qreal easeOutProgress(qreal t);

// The same curves as QEasingCurves.
QEasingCurve pressSpringEasing();
QEasingCurve sheetSpringEasing();
QEasingCurve easeOutCubicEasing();
QEasingCurve easeInCubicEasing();
QEasingCurve easeOutEasing();

}  // namespace corvel
