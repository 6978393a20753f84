/*
 * Evaluates easing curves as functions of progress and wraps them for QEasingCurve. A Bézier is
 * solved for the parameter that gives the wanted x, then its y is read there; a spring uses the
 * closed formula of damped motion, divided by its end value. An easing object calls its progress
 * function, which calls transform on a shared curve.
 */
#include "app/ui/curves.h"

#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

double bezier(double a, double b, double m) {
  const double u = 1 - m;
  // One axis of the curve, with the end points 0 and 1 already put in: bezier(0, 0.58, 0.5) = 0 +
  // 0.2175 + 0.125 = 0.3425.
  return 3 * a * u * u * m + 3 * b * u * m * m + m * m * m;
}

double bezierSlope(double a, double b, double m) {
  const double u = 1 - m;
  // The derivative of bezier by m, which the Newton step divides by.
  return 3 * a * u * u + 6 * (b - a) * u * m + 3 * (1 - b) * m * m;
}

QEasingCurve customEasing(QEasingCurve::EasingFunction function) {
  QEasingCurve curve;
  curve.setCustomType(function);
  return curve;
}

}  // namespace

double CubicCurve::transform(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0.0 || t == 1.0) return t;
  // Solve x(m) = t: Newton steps from t, falling back to bisection, to well below a pixel's worth.
  double m = t;
  for (int i = 0; i < 8; ++i) {
    const double error = bezier(x1_, x2_, m) - t;
    if (std::abs(error) < 1e-9) return bezier(y1_, y2_, m);
    const double slope = bezierSlope(x1_, x2_, m);
    // A nearly flat x would throw the next step far off, so bisection takes over.
    if (std::abs(slope) < 1e-6) break;
    m -= error / slope;
    if (m < 0 || m > 1) break;
  }
  // Halving works only while x rises with m, which holds when x1 and x2 both lie in [0, 1], as
  // they do for the curves in the header.
  double low = 0, high = 1;
  m = t;
  for (int i = 0; i < 60; ++i) {
    m = (low + high) / 2;
    const double x = bezier(x1_, x2_, m);
    if (std::abs(x - t) < 1e-9) break;
    (x < t ? low : high) = m;
  }
  return bezier(y1_, y2_, m);
}

double SpringDescription::dampingCoefficient() const { return dampingRatio * 2 * std::sqrt(stiffness * mass); }

// The order of the fields matters: end_ comes last because position() reads the other three. The
// damping ratio must stay below 1, since position() divides by omegaD_, which is 0 from there on.
SpringCurve::SpringCurve(SpringDescription spring)
    : omega0_(std::sqrt(spring.stiffness / spring.mass)),
      zeta_(spring.dampingCoefficient() / (2 * std::sqrt(spring.stiffness * spring.mass))),
      omegaD_(omega0_ * std::sqrt(std::max(0.0, 1 - zeta_ * zeta_))),
      end_(position(durationSeconds)) {}

double SpringCurve::position(double s) const {
  // Underdamped motion from 0 towards 1, starting at rest.
  return 1 -
         std::exp(-zeta_ * omega0_ * s) * (std::cos(omegaD_ * s) + (zeta_ * omega0_ / omegaD_) * std::sin(omegaD_ * s));
}

double SpringCurve::transform(double t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The sheet spring has only reached about 0.98 after 0.32 s; without the division the value
  // would jump at t = 1.
  return position(durationSeconds * t) / end_;
}

const SpringCurve& pressSpringCurve() {
  static const SpringCurve curve(pressSpring);
  return curve;
}

const SpringCurve& sheetSpringCurve() {
  static const SpringCurve curve(sheetSpring);
  return curve;
}

qreal pressSpringProgress(qreal t) { return pressSpringCurve().transform(t); }
qreal sheetSpringProgress(qreal t) { return sheetSpringCurve().transform(t); }
qreal easeOutCubicProgress(qreal t) { return easeOutCubicCurve.transform(t); }
qreal easeInCubicProgress(qreal t) { return easeInCubicCurve.transform(t); }
qreal easeOutProgress(qreal t) { return easeOutCurve.transform(t); }

QEasingCurve pressSpringEasing() { return customEasing(&pressSpringProgress); }
QEasingCurve sheetSpringEasing() { return customEasing(&sheetSpringProgress); }
QEasingCurve easeOutCubicEasing() { return customEasing(&easeOutCubicProgress); }
QEasingCurve easeInCubicEasing() { return customEasing(&easeInCubicProgress); }
QEasingCurve easeOutEasing() { return customEasing(&easeOutProgress); }

}  // namespace corvel
