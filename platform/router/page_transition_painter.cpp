/*
 * Draws one frame of a page change by placing two snapshots with an opacity, a scale and a
 * sideways shift. The clamped value passes through an easing curve chosen by the page kind, and
 * drawPage applies the results, the covered page first and the other over it. Nothing is kept
 * between frames but the curves, so the same arguments give the same picture.
 */
#include "platform/router/page_transition_painter.h"

#include <QEasingCurve>
#include <QPainter>
#include <algorithm>

namespace corvel::platform {
namespace {

constexpr qreal scaleFrom = 0.92;         // where zooming and fading-through pages start to grow
constexpr qreal fadeOutShare = 0.3;       // the first part of a fade-through or shared-axis change
constexpr qreal sharedAxisDistance = 30;  // logical pixels

QEasingCurve cubic(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}

const QEasingCurve& easeOutCubic() {
  // Built on first use and kept, since a curve is needed for every frame.
  static const QEasingCurve curve = cubic({0.215, 0.61}, {0.355, 1.0});
  return curve;
}

const QEasingCurve& easeInCubic() {
  static const QEasingCurve curve = cubic({0.55, 0.055}, {0.675, 0.19});
  return curve;
}

// The standard curve of Material motion, which its fade-through and shared-axis patterns move along.
const QEasingCurve& standardCurve() {
  static const QEasingCurve curve = cubic({0.4, 0.0}, {0.2, 1.0});
  return curve;
}

// The value's progress within [begin, end], 0 before and 1 after.
qreal interval(qreal value, qreal begin, qreal end) { return std::clamp((value - begin) / (end - begin), 0.0, 1.0); }

// Scales about the centre of the area: the origin moves there, the scale applies, and the origin
// moves back. The offset is added before the scale, so it stays in unscaled pixels.
void drawPage(QPainter& painter, const QRectF& area, const QPixmap& page, qreal opacity, qreal scale, qreal offsetX) {
  if (page.isNull() || opacity <= 0) return;
  painter.save();
  painter.setOpacity(opacity);
  const QPointF centre = area.center();
  painter.translate(centre.x() + offsetX, centre.y());
  painter.scale(scale, scale);
  painter.translate(-centre.x(), -centre.y());
  painter.drawPixmap(area, page, QRectF(page.rect()));
  painter.restore();
}

}  // namespace

void paintPageTransition(QPainter& painter, const QRectF& area, const PageTransition& transition, qreal value,
                         bool reverse, const QPixmap& below, const QPixmap& above) {
  const qreal t = std::clamp(value, 0.0, 1.0);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // In a fade-through at value 0.3 both pages have opacity 0 and the fill alone is seen. A zoom
  // keeps the covered page at full opacity behind the other instead.
  if (transition.fill.isValid() && transition.kind != PageKind::zoomPage) painter.fillRect(area, transition.fill);

  switch (transition.kind) {
    case PageKind::zoomPage: {
      // In reverse the value falls from 1, where the ease-in curve is steep, so the leaving page
      // also starts fast and settles slowly. At c = 0.5 the scale is 0.96.
      const qreal c = (reverse ? easeInCubic() : easeOutCubic()).valueForProgress(t);
      drawPage(painter, area, below, 1, 1, 0);
      drawPage(painter, area, above, c, scaleFrom + (1 - scaleFrom) * c, 0);
      break;
    }
    case PageKind::fadeThroughPage: {
      const qreal out = standardCurve().valueForProgress(interval(t, 0, fadeOutShare));
      // The incoming page waits until 0.3 and then uses the rest: a value of 0.65 is halfway,
      // (0.65 - 0.3) / 0.7 = 0.5.
      const qreal in = standardCurve().valueForProgress(interval(t, fadeOutShare, 1));
      drawPage(painter, area, below, 1 - out, 1, 0);
      drawPage(painter, area, above, in, scaleFrom + (1 - scaleFrom) * in, 0);
      break;
    }
    case PageKind::sharedAxisPage: {
      const qreal slide = standardCurve().valueForProgress(t);
      const qreal out = standardCurve().valueForProgress(interval(t, 0, fadeOutShare));
      const qreal in = standardCurve().valueForProgress(interval(t, fadeOutShare, 1));
      drawPage(painter, area, below, 1 - out, 1, -sharedAxisDistance * slide);
      drawPage(painter, area, above, in, 1, sharedAxisDistance * (1 - slide));
      break;
    }
    case PageKind::splashPage: drawPage(painter, area, t < 0.5 ? below : above, 1, 1, 0); break;
  }
}

}  // namespace corvel::platform
