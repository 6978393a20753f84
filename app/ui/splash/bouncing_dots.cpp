/*
 * Paints a centred row of three dots, either moving or still. In the moving form an endless
 * animation runs from 0 to 1 and asks for a repaint at each new value; paintEvent then derives
 * each radius from the current phase. Showing the widget starts the animation and hiding it stops
 * it, so a hidden loader costs no repaints.
 */
#include "app/ui/splash/bouncing_dots.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace corvel {
namespace {

constexpr int dotCount = 3;
constexpr qreal delayStep = 0.2;  // of a cycle, between one dot and the next

}  // namespace

BouncingDots::BouncingDots(int size, QColor color, std::chrono::milliseconds cycle, QWidget* parent)
    : QWidget(parent), size_(size), color_(color), cycle_(cycle), animation_(new QVariantAnimation(this)) {
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(static_cast<int>(cycle_.count()));
  animation_->setLoopCount(-1);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

qreal BouncingDots::phase() const { return animation_->currentValue().toReal(); }

// Maps the sine from -1..1 to 0..1. At phase 0.25 the dots are at 1, about 0.65 and about 0.10.
// The sine repeats each cycle, so negative phases are fine and the wrap from 1 to 0 shows no jump.
qreal BouncingDots::dotScale(int index, qreal phase) {
  return (std::sin((phase - delayStep * index) * 2.0 * std::numbers::pi) + 1.0) / 2.0;
}

bool BouncingDots::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

QSize BouncingDots::sizeHint() const { return {size_ * 2, size_}; }

void BouncingDots::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  // For size 26 a slot is 13 and the row 39 in a box of 52, so left is 6.5 and the centres lie at
  // 13, 26 and 39. A full radius of 6.5 just fills its slot, so dots can't overlap.
  const qreal slot = size_ / 2.0;
  const qreal left = (width() - slot * dotCount) / 2.0;
  const qreal middle = height() / 2.0;
  for (int i = 0; i < dotCount; ++i) {
    const qreal radius = slot / 2.0 * dotScale(i, phase());
    painter.drawEllipse(QPointF(left + slot * (i + 0.5), middle), radius, radius);
  }
}

// After a stop the cycle begins again from 0.
void BouncingDots::showEvent(QShowEvent*) { animation_->start(); }

void BouncingDots::hideEvent(QHideEvent*) { animation_->stop(); }

StaticDots::StaticDots(int diameter, int margin, int height, QColor color, QWidget* parent)
    : QWidget(parent), diameter_(diameter), margin_(margin), height_(height), color_(color) {}

QSize StaticDots::sizeHint() const { return {dotCount * (diameter_ + 2 * margin_), height_}; }

void StaticDots::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  // Centres the hinted width. With diameter 8 and margin 3 a dot takes 14 px, the row 42, and the
  // dots start 3, 17 and 31 px from left.
  const int left = (width() - sizeHint().width()) / 2;
  const int top = (height() - diameter_) / 2;
  for (int i = 0; i < dotCount; ++i) {
    painter.drawEllipse(QRect(left + i * (diameter_ + 2 * margin_) + margin_, top, diameter_, diameter_));
  }
}

}  // namespace corvel
