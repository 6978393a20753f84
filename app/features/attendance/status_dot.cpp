#include "app/features/attendance/status_dot.h"

#include "app/ui/palette.h"

#include <QPainter>

namespace corvel {

StatusDot::StatusDot(QWidget* parent) : QWidget(parent) {
  // As tall as a line of the text beside it, the mark in its middle.
  setFixedSize(diameter, diameter + 8);
}

void StatusDot::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void StatusDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  p.drawEllipse(QRectF(0, (height() - diameter) / 2.0, diameter, diameter));
}

}  // namespace corvel
