/*
 * Draws a one-pixel line through the middle of a strip whose thickness is fixed and whose length
 * is left to the layout.
 */
#include "app/ui/divider.h"

#include <QPainter>

namespace corvel {

Divider::Divider(Qt::Orientation orientation, QWidget* parent, QRgb colour, int extent)
    : QWidget(parent), orientation_(orientation), colour_(colour), extent_(extent) {
  if (orientation_ == Qt::Horizontal) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setFixedHeight(extent_);
  } else {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setFixedWidth(extent_);
  }
}

// The -1 states no preferred length, so only the thickness is asked for.
QSize Divider::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(-1, extent_) : QSize(extent_, -1); }

void Divider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // fromRgba keeps the colour's alpha; fromRgb would make it opaque.
  const QColor line = QColor::fromRgba(colour_);
  if (orientation_ == Qt::Horizontal) {
    // Integer division picks the row: a 3 px strip draws on row 1, a 1 px strip on row 0.
    p.fillRect(QRect(0, height() / 2, width(), 1), line);
  } else {
    p.fillRect(QRect(width() / 2, 0, 1, height()), line);
  }
}

}  // namespace corvel
