/*
 * Draws the mark from shapes given in 96ths of the box's width, each scaled by the square()
 * helper, and restores the painter's state at the end.
 */
#include "app/ui/painters/brand_mark_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace corvel {

void BrandMarkPainter::paint(QPainter& painter, const QSizeF& size) const {
  const qreal s = size.width() / 96;
  // Spans the whole box, so the frame and the last small square take their colours from one
  // continuous ramp.
  QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
  gradient.setColorAt(0, QColor::fromRgba(gradientStart));
  gradient.setColorAt(1, QColor::fromRgba(gradientEnd));
  const QBrush accent = white_ ? QBrush(Qt::white) : QBrush(gradient);
  const QColor dark = white_ ? QColor(Qt::white) : QColor::fromRgba(ink);
  const auto square = [s](qreal x, qreal y, qreal side, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x * s, y * s, side * s, side * s), radius * s, radius * s);
    return path;
  };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The stroke is centred on the path: at width 48, s is 0.5 and the line is 3.5 px wide.
  painter.setPen(QPen(accent, 7 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPath(square(20, 20, 56, 14));
  painter.setPen(Qt::NoPen);
  painter.fillPath(square(33, 33, 12, 3), dark);
  painter.fillPath(square(51, 33, 12, 3), dark);
  painter.fillPath(square(33, 51, 12, 3), dark);
  painter.fillPath(square(51, 51, 12, 3), white_ ? QBrush(QColor(255, 255, 255, whiteAccentAlpha)) : QBrush(gradient));
  painter.restore();
}

}  // namespace corvel
