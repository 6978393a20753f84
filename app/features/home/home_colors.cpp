/*
 * Draws the dashboard's card through the shared card painter, fixing the border tone and keeping
 * the fill's alpha.
 */
#include "app/features/home/home_colors.h"

#include "app/ui/painters/card_painter.h"

#include <QPainter>
#include <QRectF>

namespace corvel {

void paintHomeCard(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius) {
  paintCard(painter, rect, CardStyle{.fill = fill.rgba(), .border = homeColors.line, .radius = radius});
}

}  // namespace corvel
