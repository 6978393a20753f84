#include "app/ui/motion/motion_seam.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace corvel::motion_seam {

namespace {

ReducedMotionQuery& query() {
  static ReducedMotionQuery instance;
  return instance;
}

QEasingCurve cubic(QPointF c1, QPointF c2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
  return curve;
}

// An underdamped spring released from 0 toward 1 at rest, sampled over the first 0.32 s and
// normalised so that the curve ends exactly at 1.
constexpr double springSeconds = 0.32;

struct Spring {
  double omega0;
  double zeta;
  double omegaD;
  double end;

  Spring(double mass, double stiffness, double ratio)
      : omega0(std::sqrt(stiffness / mass)), zeta(ratio), omegaD(omega0 * std::sqrt(1 - ratio * ratio)),
        end(position(springSeconds)) {}

  double position(double s) const {
    return 1 - std::exp(-zeta * omega0 * s) * (std::cos(omegaD * s) + (zeta * omega0 / omegaD) * std::sin(omegaD * s));
  }
  qreal transform(qreal t) const { return position(springSeconds * t) / end; }
};

const Spring& sheet() {
  static const Spring spring(1, 220, 0.9);
  return spring;
}

const Spring& press() {
  static const Spring spring(1, 380, 0.82);
  return spring;
}

qreal sheetAt(qreal t) { return sheet().transform(t); }
qreal pressAt(qreal t) { return press().transform(t); }

QEasingCurve custom(QEasingCurve::EasingFunction function) {
  QEasingCurve curve;
  curve.setCustomType(function);
  return curve;
}

}  // namespace

bool reducedMotion(const QWidget* view) {
  const ReducedMotionQuery& ask = query();
  return ask ? ask(view) : false;
}

void setReducedMotionQuery(ReducedMotionQuery replacement) { query() = std::move(replacement); }

const QEasingCurve& easeOutCubic() {
  static const QEasingCurve curve = cubic(QPointF(0.215, 0.61), QPointF(0.355, 1.0));
  return curve;
}

const QEasingCurve& easeInCubic() {
  static const QEasingCurve curve = cubic(QPointF(0.55, 0.055), QPointF(0.675, 0.19));
  return curve;
}

const QEasingCurve& sheetSpring() {
  static const QEasingCurve curve = custom(&sheetAt);
  return curve;
}

const QEasingCurve& pressSpring() {
  static const QEasingCurve curve = custom(&pressAt);
  return curve;
}

qreal intervalValue(qreal t, qreal begin, qreal end, const QEasingCurve& curve) {
  if (end <= begin) return t < begin ? 0 : 1;
  const qreal local = std::clamp((t - begin) / (end - begin), qreal(0), qreal(1));
  if (local == 0 || local == 1) return local;
  return curve.valueForProgress(local);
}

}  // namespace corvel::motion_seam
