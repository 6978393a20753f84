/*
 * Paints a rounded block and, while its controller runs, a moving white gradient over it. The
 * controller is made on the first show that allows motion and covers all sweeps in one run;
 * painting derives the band's place from its value. It is kept afterwards, so hiding and showing
 * the block again does not repeat the sweeps.
 */
#include "app/ui/motion/shimmer_block.h"

#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/motion_seam.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace corvel {

ShimmerBlock::ShimmerBlock(int height, qreal radius, QWidget* parent, QColor colour)
    : QWidget(parent), radius_(radius), colour_(colour) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ShimmerBlock::sizeHint() const { return {240, height()}; }

bool ShimmerBlock::isSweeping() const { return controller_ && controller_->value() < 1; }

qreal ShimmerBlock::bandShift() const {
  if (!controller_) return -1;
  // The fraction restarts for each sweep: at value 0.5, 3 * 0.5 = 1.5 leaves 0.5, which maps to 0,
  // the band centred on the block. At value 1 it wraps back to -1.
  return std::fmod(sweeps * controller_->value(), 1.0) * 2 - 1;
}

void ShimmerBlock::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (controller_ || motion_seam::reducedMotion(this)) return;
  controller_ = new MotionController(sweepDuration * sweeps, this);
  connect(controller_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  // Repaints once more after the end so that the block is left without a band.
  connect(controller_, &QAbstractAnimation::finished, this, [this] { update(); });
  controller_->forwardFromZero();
}

void ShimmerBlock::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(shape, colour_);
  if (!isSweeping()) return;
  // The band is a plain rectangle; the clip keeps it inside the rounded corners.
  painter.setClipPath(shape);
  const QRectF band = QRectF(rect()).translated(bandShift() * width(), 0);
  // The gradient is anchored to the shifted band, so it travels along, and its transparent ends
  // leave no hard edge.
  QLinearGradient gradient(band.topLeft(), band.topRight());
  gradient.setColorAt(0, QColor(255, 255, 255, 0));
  gradient.setColorAt(0.5, QColor(255, 255, 255, qRound(0.45 * 255)));
  gradient.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(band, gradient);
}

}  // namespace corvel
