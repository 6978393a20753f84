#include "app/features/home/home_colors.h"

#include <QPainter>
#include <QRectF>

namespace corvel {

void paintHomeCard(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(homeColors.line), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

}  // namespace corvel
