/*
 * Lays out and paints a line of text in which digits share one cell width, so a changing digit
 * does not shift its neighbours. The size hint and the painting both measure through naturalWidth
 * and the same cell, which keeps the requested width and the drawn width in step. When the widget
 * is narrower than that, painting shrinks the whole line.
 */
#include "app/features/attendance/elapsed_digits.h"

#include "app/ui/palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// Measures all ten digits, since a proportional font may give them different advances.
qreal digitCellOf(const QFontMetricsF& metrics) {
  qreal widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
  return widest;
}

qreal advanceOf(const QFontMetricsF& metrics, qreal digitCell, QChar c) {
  return c.isDigit() ? digitCell : metrics.horizontalAdvance(c);
}

}  // namespace

ElapsedDigits::ElapsedDigits(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElapsedDigits::setText(const QString& text) {
  if (text_ == text) return;
  // Only a new length asks for a new layout: "09:59" to "10:00" just repaints, "9:59" to "10:00"
  // also updates the geometry.
  const bool resized = text_.size() != text.size();
  text_ = text;
  if (resized) updateGeometry();
  update();
}

void ElapsedDigits::setColor(const QColor& color) {
  color_ = color;
  update();
}

void ElapsedDigits::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

qreal ElapsedDigits::naturalWidth() const {
  const QFontMetricsF metrics(font());
  const qreal cell = digitCellOf(metrics);
  qreal width = 0;
  for (const QChar c : text_) width += advanceOf(metrics, cell, c);
  return width;
}

QSize ElapsedDigits::sizeHint() const {
  return {static_cast<int>(std::ceil(naturalWidth())), static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

// Zero width lets a layout squeeze the line; paintEvent then scales it.
QSize ElapsedDigits::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ElapsedDigits::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const qreal natural = naturalWidth();
  // A natural width of 200 in a widget 150 wide gives 0.75. Empty text has width 0 and keeps 1.0,
  // avoiding a division by zero.
  const qreal scale = natural > width() && natural > 0 ? std::max<qreal>(0, width()) / natural : 1.0;
  qreal x = 0;
  if (alignment_ & Qt::AlignHCenter) x = (width() - natural * scale) / 2;
  if (alignment_ & Qt::AlignRight) x = width() - natural * scale;
  // Translating before scaling keeps the offset in unscaled widget coordinates.
  p.translate(x, (height() - metrics.height() * scale) / 2);
  p.scale(scale, scale);
  const qreal cell = digitCellOf(metrics);
  qreal at = 0;
  for (const QChar c : text_) {
    const qreal advance = advanceOf(metrics, cell, c);
    // Centres the glyph in its cell; drawText takes the baseline, hence the ascent.
    p.drawText(QPointF(at + (advance - metrics.horizontalAdvance(c)) / 2, metrics.ascent()), QString(c));
    at += advance;
  }
}

void ElapsedDigits::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace corvel
