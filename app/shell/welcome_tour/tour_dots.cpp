/*
 * Draws a row of dots whose width and colour both follow one emphasis value per dot, from 0 to 1.
 * setDots either sets these values at once or starts an animation from 0 to 1, whose steps reach
 * setProgress; that blends the values and asks for a repaint.
 */
#include "app/shell/welcome_tour/tour_dots.h"

#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvel {
TourDots::TourDots(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { setProgress(value.toReal()); });
}

void TourDots::setDots(int count, int current) {
  // With a new count the old values no longer match the dots, so nothing is animated, and the size
  // hint changes too.
  if (count != emphasis_.size()) {
    animation_->stop();
    emphasis_.fill(0, count);
    if (current >= 0 && current < count) emphasis_[current] = 1;
    current_ = current;
    updateGeometry();
    update();
    return;
  }
  if (current == current_) return;
  current_ = current;
  // The values as they stand are the start, so a change in the middle of a move continues from
  // there without a jump.
  from_ = emphasis_;
  animation_->stop();
  const std::chrono::milliseconds duration = motionDuration(this, changeDuration);
  if (duration.count() <= 0) {
    setProgress(1);
    return;
  }
  animation_->setDuration(static_cast<int>(duration.count()));
  animation_->start();
}

void TourDots::setProgress(qreal progress) {
  for (int i = 0; i < emphasis_.size(); ++i) {
    const qreal target = i == current_ ? 1 : 0;
    // A dot with no stored start begins at its target and so stays still.
    const qreal start = from_.value(i, target);
    emphasis_[i] = start + (target - start) * progress;
  }
  update();
}

QSize TourDots::sizeHint() const {
  const int count = static_cast<int>(emphasis_.size());
  const int current = count > 0 ? 1 : 0;
  // Three dots need 2 * 8 + 22 + 3 * 6 = 56 px; no dots need 0.
  return {(count - current) * dotWidth + current * currentDotWidth + count * 2 * dotMargin, dotHeight};
}

void TourDots::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  QList<qreal> widths;
  qreal total = 0;
  for (qreal emphasis : std::as_const(emphasis_)) {
    // Halfway through a change, the old and the new dot both have emphasis 0.5 and are 8 + 14 *
    // 0.5 = 15 px wide, so the row keeps its total width.
    widths << dotWidth + (currentDotWidth - dotWidth) * emphasis;
    total += widths.back() + 2 * dotMargin;
  }
  const QColor rest = QColor::fromRgb(palette::outline);
  const qreal radius = dotHeight / 2.0;
  // Centres the row, then skips the first dot's left margin.
  qreal x = (width() - total) / 2 + dotMargin;
  const qreal y = (height() - dotHeight) / 2.0;
  for (int i = 0; i < widths.size(); ++i) {
    painter.setBrush(compositeOver(withOpacity(palette::accent, emphasis_.at(i)), rest));
    painter.drawRoundedRect(QRectF(x, y, widths.at(i), dotHeight), radius, radius);
    x += widths.at(i) + 2 * dotMargin;
  }
}

}  // namespace corvel
