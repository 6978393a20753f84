/*
 * Paints a faint disc and, over it, as much of the tick as the progress allows, cut by
 * trimContours().
 */
#include "app/ui/painters/check_mark_painter.h"

#include "app/ui/painters/path_contours.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace corvel {

void CheckMarkPainter::paint(QPainter& painter, const QSizeF& size) const {
  const qreal w = size.width();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor halo = colour_;
  // Multiplies the colour's own alpha: 0.5 becomes 0.07.
  halo.setAlphaF(colour_.alphaF() * haloOpacity);
  painter.setPen(Qt::NoPen);
  painter.setBrush(halo);
  painter.drawEllipse(QPointF(w / 2, size.height() / 2), w / 2, w / 2);
  if (progress_ > 0) {
    QPainterPath tick;
    // Both coordinates scale with the width, so the tick fits a square box; at width 100 it starts
    // at (30, 52).
    tick.moveTo(0.30 * w, 0.52 * w);
    tick.lineTo(0.45 * w, 0.66 * w);
    tick.lineTo(0.71 * w, 0.38 * w);
    QPen pen(colour_, strokeWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trimContours(tick, progress_));
  }
  painter.restore();
}

}  // namespace corvel
