/*
 * A looping animation drives a phase from 0 to 1, and paintEvent turns that phase into the arc's
 * length and position. The animation runs between the show and hide events, so a hidden ring asks
 * for no repaints.
 */
#include "app/ui/progress_ring.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace corvel {

ProgressRing::ProgressRing(int diameter, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), diameter_(diameter), stroke_(strokeWidth), spin_(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  spin_->setStartValue(0.0);
  spin_->setEndValue(1.0);
  spin_->setDuration(cycleMs);
  // A loop count of -1 repeats until stop() is called.
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    phase_ = value.toReal();
    update();
  });
}

void ProgressRing::setDiameter(int diameter) {
  diameter_ = diameter;
  // The size hint comes from diameter_, so layouts must be told; a new stroke width stays inside
  // the same square and only repaints.
  updateGeometry();
  update();
}

void ProgressRing::setStrokeWidth(qreal width) {
  stroke_ = width;
  update();
}

void ProgressRing::setColor(const QColor& color) {
  color_ = color;
  update();
}

bool ProgressRing::isSpinning() const { return spin_->state() == QAbstractAnimation::Running; }

void ProgressRing::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  spin_->start();
}

void ProgressRing::hideEvent(QHideEvent* event) {
  spin_->stop();
  QWidget::hideEvent(event);
}

void ProgressRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(width(), height());
  // The pen is centred on its path, so the circle is inset by half the stroke. A 16 px ring with a
  // 2 px stroke draws a 14 px circle.
  const QRectF circle((width() - side) / 2 + stroke_ / 2, (height() - side) / 2 + stroke_ / 2, side - stroke_,
                      side - stroke_);
  // The arc's length swings between a tenth and three quarters of the circle while it turns.
  const qreal sweep = 36 + 234 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase_));
  // The start angle runs from 72 at phase 0 to -648 at phase 1, exactly two turns, so the loop
  // restarts without a jump.
  const qreal start = 90 - 360 * phase_ * 2 - sweep / 2;
  QPen pen(color_.isValid() ? color_ : palette().color(QPalette::WindowText), stroke_);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.drawArc(circle, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
}

}  // namespace corvel
