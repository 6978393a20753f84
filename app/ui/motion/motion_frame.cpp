/*
 * Hosts one child and lets motion code cut its height and paint it faded, shifted, scaled or
 * tinted. Height goes through heightFactor_, which scales the size hints and the maximum height
 * while the child keeps its natural height and is clipped. Paint goes through applyEffect(), which
 * copies the stored values into a graphics effect on the child. Natural heights are remembered per
 * width while the frame is visible, and events that may change them clear that memory.
 */
#include "app/ui/motion/motion_frame.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace corvel {

// Paints the child's picture with opacity, offset and scale, and an overlay box over it.
class MotionEffect : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

  qreal opacity = 1;
  QPointF offset;
  qreal scale = 1;
  QColor overlayColour;
  qreal overlayRadius = 0;
  QMargins overlayPadding;
  qreal overlayOpacity = 0;

  // Call it after setting the fields: the bounding rectangle depends on them and has to be
  // refreshed before the repaint.
  void changed() {
    updateBoundingRect();
    update();
  }

 protected:
  // Covers both the child's own place and its moved one, so a slide is not cut off at the child's
  // edges.
  QRectF boundingRectFor(const QRectF& rect) const override { return rect.united(transformFor(rect).mapRect(rect)); }

  void draw(QPainter* painter) override {
    if (opacity <= 0) return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (picture.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(painter->opacity() * opacity);
    // `true` combines this with the transform already on the painter, which puts the child in its
    // place in the window.
    painter->setWorldTransform(transformFor(source), true);
    painter->drawPixmap(origin, picture);
    if (overlayOpacity > 0 && overlayColour.isValid()) {
      QPainterPath box;
      box.addRoundedRect(source.marginsRemoved(overlayPadding.toMarginsF()), overlayRadius, overlayRadius);
      // The painter's opacity already includes the child's: a child at 0.5 under an overlay at 0.4
      // gets the overlay at 0.2.
      painter->setOpacity(painter->opacity() * overlayOpacity);
      painter->fillPath(box, overlayColour);
    }
    painter->restore();
  }

 private:
  QTransform transformFor(const QRectF& rect) const {
    const QPointF centre = rect.center();
    QTransform transform;
    // QTransform applies the last call first: points are scaled about the centre and then shifted,
    // so the offset itself is not scaled.
    transform.translate(offset.x(), offset.y());
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    transform.translate(-centre.x(), -centre.y());
    return transform;
  }
};

namespace {

bool nearly(qreal a, qreal b) { return std::abs(a - b) < 1e-4; }

}  // namespace

MotionFrame::MotionFrame(QWidget* parent) : QWidget(parent) {}

// The previous child is handed back without a parent, unless it had already moved to another, so
// the caller must take care of it. nullptr means there was none or the child is unchanged.
QWidget* MotionFrame::setChild(QWidget* child) {
  QWidget* previous = child_;
  if (previous == child) return nullptr;
  if (previous) {
    if (effect_ && previous->graphicsEffect() == effect_) previous->setGraphicsEffect(nullptr);  // deletes it
    // A previous child that has moved on to another parent is left where it is.
    if (previous->parentWidget() == this) previous->setParent(nullptr);
  }
  child_ = child;
  forgetHeights();
  if (child) {
    // Read before setParent(), which hides the widget itself and would mask whether the caller had
    // hidden it.
    const bool explicitlyHidden =
        child->testAttribute(Qt::WA_WState_Hidden) && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
    child->setParent(this);
    if (!explicitlyHidden) child->show();
    setSizePolicy(child->sizePolicy());
    applyEffect();
  }
  updateGeometry();
  layoutChild();
  return previous;
}

int MotionFrame::measureChildHeight(int width) const {
  if (!child_) return 0;
  const int hinted = child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
  return qMax(hinted, child_->minimumSizeHint().height());
}

int MotionFrame::naturalChildHeight(int width) const {
  // A hidden frame hears of no change of its child (Qt tells only a visible parent): it measures.
  if (!child_ || !isVisible()) return measureChildHeight(width);
  for (int i = 0; i < measuredWidthCount; ++i) {
    if (measuredWidths_[i] == width) return measuredHeights_[i];
  }
  const int height = measureChildHeight(width);
  // Slots are reused in turn, so the oldest measurement is replaced first once all are taken.
  measuredWidths_[nextMeasure_] = width;
  measuredHeights_[nextMeasure_] = height;
  nextMeasure_ = (nextMeasure_ + 1) % measuredWidthCount;
  return height;
}

void MotionFrame::forgetHeights() {
  std::fill(std::begin(measuredWidths_), std::end(measuredWidths_), -1);
  nextMeasure_ = 0;
}

QSize MotionFrame::sizeHint() const {
  if (!child_) return {0, 0};
  const QSize hint = child_->sizeHint();
  // A widget without a size hint reports -1, which counts as 0 here.
  return {hint.width(), qRound(qMax(0, hint.height()) * heightFactor_)};
}

QSize MotionFrame::minimumSizeHint() const {
  if (!child_) return {0, 0};
  const QSize hint = child_->minimumSizeHint();
  return {hint.width(), qRound(qMax(0, hint.height()) * heightFactor_)};
}

bool MotionFrame::hasHeightForWidth() const { return child_ && child_->hasHeightForWidth(); }

int MotionFrame::heightForWidth(int width) const {
  if (!child_) return 0;
  return qRound(naturalChildHeight(width) * heightFactor_);
}

void MotionFrame::setHeightFactor(qreal factor) {
  factor = qBound(qreal(0), factor, qreal(1));
  if (factor == heightFactor_) return;
  heightFactor_ = factor;
  // While cut, the frame never grows past its share of the child.
  if (factor < 1) {
    // Before the first layout the width may be 0, so the hint's width stands in. A child 80 high
    // at factor 0.25 caps the frame at 20.
    setMaximumHeight(qRound(naturalChildHeight(width() > 0 ? width() : sizeHint().width()) * factor));
  } else {
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
  updateGeometry();
  layoutChild();
}

void MotionFrame::setChildPaint(qreal opacity, QPointF offset, qreal scale) {
  opacity = qBound(qreal(0), opacity, qreal(1));
  if (opacity == opacity_ && offset == offset_ && scale == scale_) return;
  opacity_ = opacity;
  offset_ = offset;
  scale_ = scale;
  applyEffect();
}

void MotionFrame::setOverlay(QColor colour, qreal radius, QMargins padding, qreal opacity) {
  overlayColour_ = colour;
  overlayRadius_ = radius;
  overlayPadding_ = padding;
  overlayOpacity_ = qBound(qreal(0), opacity, qreal(1));
  applyEffect();
}

void MotionFrame::applyEffect() {
  if (!child_) return;
  // Close to the resting values the effect is taken off, so the child paints directly instead of
  // through a pixmap. The tolerance absorbs rounding at the end of a curve.
  const bool plain = nearly(opacity_, 1) && nearly(offset_.x(), 0) && nearly(offset_.y(), 0) && nearly(scale_, 1) &&
                     overlayOpacity_ <= 0;
  if (plain) {
    if (effect_) child_->setGraphicsEffect(nullptr);  // deletes it
    return;
  }
  if (!effect_) {
    effect_ = new MotionEffect;
    child_->setGraphicsEffect(effect_);
  }
  effect_->opacity = opacity_;
  effect_->offset = offset_;
  effect_->scale = scale_;
  effect_->overlayColour = overlayColour_;
  effect_->overlayRadius = overlayRadius_;
  effect_->overlayPadding = overlayPadding_;
  effect_->overlayOpacity = overlayOpacity_;
  effect_->changed();
}

void MotionFrame::layoutChild() {
  if (!child_) return;
  if (heightFactor_ >= 1) {
    child_->setGeometry(rect());
  } else {
    // The child keeps its full height from the top edge and the frame clips the rest, so its
    // content is not squeezed as the frame shrinks.
    child_->setGeometry(0, 0, width(), naturalChildHeight(width()));
  }
}

bool MotionFrame::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutRequest:
      // The child's layout changed (a parent without a layout hears it this way).
      forgetHeights();
      // The heights are cleared before this, or the parent's layout and layoutChild() would be
      // given the old ones.
      updateGeometry();
      layoutChild();
      return true;
    // These events only clear the heights and then go on to QWidget, unlike LayoutRequest, which
    // ends above.
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LocaleChange:
    case QEvent::LayoutDirectionChange: forgetHeights(); break;
    default: break;
  }
  return QWidget::event(event);
}

void MotionFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChild();
}

}  // namespace corvel
