/*
 * Draws the line with the widget's own font and scales the painter down when the width is too
 * small. The size hint asks for the natural width but the minimum width is 0, so a layout may
 * squeeze the label; paintEvent then takes the scale from scaleForWidth. Colour and alignment need
 * just a repaint, while a new text or font also changes the hint and has to reach the layout.
 */
#include "app/ui/shrink_to_fit_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace corvel {

ShrinkToFitLabel::ShrinkToFitLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  // The height stays that of the unscaled font, so a row doesn't jump when its text shrinks.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShrinkToFitLabel::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  updateGeometry();
  update();
}

void ShrinkToFitLabel::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void ShrinkToFitLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

// A natural width of 200 in 150 px gives 0.75. Empty text has width 0 and returns 1 before the
// division; a negative width counts as 0.
qreal ShrinkToFitLabel::scaleForWidth(int width) const {
  const qreal natural = QFontMetricsF(font()).horizontalAdvance(text_);
  if (natural <= 0 || natural <= width) return 1.0;
  return std::max<qreal>(0, width) / natural;
}

QSize ShrinkToFitLabel::sizeHint() const {
  const QFontMetricsF metrics(font());
  // Rounded up, since 80.2 cut to 80 would shrink the text even at its hinted width.
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))), static_cast<int>(std::ceil(metrics.height()))};
}

QSize ShrinkToFitLabel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ShrinkToFitLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font());
  painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const qreal scale = scaleForWidth(width());
  const qreal textWidth = metrics.horizontalAdvance(text_) * scale;
  const qreal textHeight = metrics.height() * scale;
  // Left and top keep 0. With 150 px of scaled text in 200 px, centred starts at 25 and right at
  // 50.
  qreal x = 0;
  if (alignment_ & Qt::AlignHCenter)
    x = (width() - textWidth) / 2;
  else if (alignment_ & Qt::AlignRight)
    x = width() - textWidth;
  qreal y = 0;
  if (alignment_ & Qt::AlignVCenter)
    y = (height() - textHeight) / 2;
  else if (alignment_ & Qt::AlignBottom)
    y = height() - textHeight;
  // Translate comes first because x and y are in widget pixels; after the scale they would shrink
  // too.
  painter.translate(x, y);
  painter.scale(scale, scale);
  // drawText places the baseline, so the unscaled ascent puts the top of the line at y.
  painter.drawText(QPointF(0, metrics.ascent()), text_);
}

void ShrinkToFitLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace corvel
