/*
 * Draws the brand's mark as a fixed-size square widget, leaving the drawing to BrandMarkPainter.
 */
#include "app/ui/painters/brand_mark.h"

#include "app/ui/painters/brand_mark_painter.h"

#include <QPainter>

namespace corvel {

BrandMark::BrandMark(int size, bool white, QWidget* parent) : QWidget(parent), size_(size), white_(white) {
  setFixedSize(size, size);
}

void BrandMark::setWhite(bool white) {
  // Compared before white_ changes; afterwards the painters would be equal and nothing would
  // repaint.
  if (BrandMarkPainter(white).shouldRepaint(BrandMarkPainter(white_))) update();
  white_ = white;
}

QSize BrandMark::sizeHint() const { return {size_, size_}; }

void BrandMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  BrandMarkPainter(white_).paint(painter, QSizeF(size()));
}

}  // namespace corvel
