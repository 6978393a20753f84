/*
 * Builds a rounded outline, cuts it into separate dash strokes with dashContours() and draws them.
 */
#include "app/ui/painters/dashed_circle_painter.h"

#include "app/ui/painters/path_contours.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace corvel {

QPainterPath DashedCirclePainter::outline(const QSizeF& size) {
  // Inset by half the stroke so that the whole line stays inside the box.
  const QRectF box =
      QRectF(QPointF(0, 0), size).adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
  // A 40 x 40 box leaves 38.5 after the inset, so the radius is 19.25; a box smaller than the
  // stroke gets 0.
  const qreal radius = std::max(qreal(0), std::min(box.width(), box.height()) / 2);
  QPainterPath path;
  path.addRoundedRect(box, radius, radius);
  return path;
}

QPainterPath DashedCirclePainter::dashes(const QSizeF& size) {
  return dashContours(outline(size), dashLength, gapLength);
}

void DashedCirclePainter::paint(QPainter& painter, const QSizeF& size) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The gaps are already in the path, so the pen is solid; round caps would lengthen each 5 px
  // dash by 1.5 px.
  painter.setPen(QPen(colour_, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(dashes(size));
  painter.restore();
}

}  // namespace corvel
