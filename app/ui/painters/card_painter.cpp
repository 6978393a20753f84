/*
 * Fills a rounded box from a CardStyle, and wraps that drawing in a frame widget that repaints
 * when its style changes.
 */
#include "app/ui/painters/card_painter.h"

#include <QPainter>

namespace corvel {

void paintCard(QPainter& painter, const QRectF& box, const CardStyle& style) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor::fromRgba(style.fill));
  if (style.border) {
    painter.setPen(QPen(QColor::fromRgba(*style.border), 1));
    // A 1 px pen is centred on its path, so the half-pixel inset puts the line exactly on the
    // outermost pixels.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), style.radius, style.radius);
  } else {
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, style.radius, style.radius);
  }
  painter.restore();
}

CardBox::CardBox(CardStyle style, QWidget* parent) : QFrame(parent), style_(style) {}

void CardBox::setStyle(const CardStyle& style) {
  style_ = style;
  update();
}

void CardBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p, QRectF(rect()), style_);
}

}  // namespace corvel
