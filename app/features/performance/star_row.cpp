/*
 * Draws a score as a fixed row of star icons. The score is kept as given and rounded by
 * filledStars at each use, so filled() and the painting agree.
 */
#include "app/features/performance/star_row.h"

#include "app/ui/icons.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvel {

int filledStars(double score) {
  // NaN would pass through the clamp, and converting it to int is undefined.
  if (std::isnan(score)) return 0;
  return static_cast<int>(std::clamp(std::round(score), 0.0, double(StarRow::starCount)));
}

StarRow::StarRow(double score, double size, QWidget* parent) : QWidget(parent), score_(score), size_(size) {
  setObjectName(QStringLiteral("star-row"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StarRow::setScore(double score) {
  // The size does not depend on the score, so a repaint is enough.
  score_ = score;
  update();
}

QSize StarRow::sizeHint() const {
  const int side = qCeil(size_);
  // At size 16 this is 5 * 16 + 4 * 4 = 96 wide and 16 high.
  return {starCount * side + (starCount - 1) * gap, side};
}

void StarRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int filledCount = filled();
  const qreal side = size_;
  for (int i = 0; i < starCount; ++i) {
    const QRectF box(i * (side + gap), 0, side, side);
    const bool solid = i < filledCount;
    paintIcon(p, box, solid ? u"star" : u"star_border", QColor::fromRgb(solid ? filledColor : emptyColor), side);
  }
}

}  // namespace corvel
