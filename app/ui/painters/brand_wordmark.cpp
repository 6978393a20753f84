/*
 * Draws the brand word as text, in two colours or in plain white. The constructor fixes the font's
 * size, weight and spacing, and both sizeHint() and paintEvent() measure with that same font, so
 * the widget's width matches what is drawn.
 */
#include "app/ui/painters/brand_wordmark.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace corvel {

BrandWordmark::BrandWordmark(qreal size, bool white, QFont font, QWidget* parent)
    : QWidget(parent), size_(size), white_(white), font_(std::move(font)) {
  // A pixel size must be above zero, so tiny sizes are raised to 1.
  font_.setPixelSize(qMax(1, qRound(size)));
  font_.setWeight(QFont::ExtraBold);
  font_.setLetterSpacing(QFont::AbsoluteSpacing, -0.03 * size);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BrandWordmark::sizeHint() const {
  const QFontMetricsF metrics(font_);
  return {qCeil(metrics.horizontalAdvance(word())), qCeil(size_)};
}

void BrandWordmark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font_);
  const QFontMetricsF metrics(font_);
  // Line height 1.0: the glyphs' ascent and descent share the font size.
  const qreal extent = metrics.ascent() + metrics.descent();
  // Scales the ascent into a line of height size_: with size 20, ascent 18 and descent 6, the
  // baseline is at 15.
  const qreal baseline = extent > 0 ? size_ * metrics.ascent() / extent : size_;
  const QString head = word().left(headLength);
  const QString tail = word().mid(headLength);
  if (white_) {
    painter.setPen(Qt::white);
    painter.drawText(QPointF(0, baseline), word());
    return;
  }
  painter.setPen(QColor::fromRgba(ink));
  painter.drawText(QPointF(0, baseline), head);
  // The tail starts where the head's advance ends, and the gradient covers the tail alone, so its
  // first letter has the pure start colour.
  const qreal tailStart = metrics.horizontalAdvance(head);
  const qreal tailEnd = tailStart + metrics.horizontalAdvance(tail);
  QLinearGradient gradient(QPointF(tailStart, 0), QPointF(tailEnd, 0));
  gradient.setColorAt(0, QColor::fromRgba(gradientStart));
  gradient.setColorAt(1, QColor::fromRgba(gradientEnd));
  painter.setPen(QPen(QBrush(gradient), 1));
  painter.drawText(QPointF(tailStart, baseline), tail);
}

}  // namespace corvel
