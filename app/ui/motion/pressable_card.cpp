/*
 * Turns pointer events into two animated values, a scale for the press and a hover amount, and
 * paints the child and its shadow from them. Presses are seen through an event filter on the
 * child's whole widget tree, while hover comes from the card's own enter and leave events. Both
 * animations write their value and then go through one apply step, which also drops the effect
 * when animations are disabled.
 */
#include "app/ui/motion/pressable_card.h"

#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvel {

PressableCard::PressableCard(QWidget* child, QWidget* parent) : MotionFrame(parent) {
  setObjectName(QStringLiteral("pressable-card"));
  setAttribute(Qt::WA_Hover);
  scaleAnimation_ = new QVariantAnimation(this);
  connect(scaleAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    scale_ = v.toReal();
    apply();
  });
  hoverAnimation_ = new QVariantAnimation(this);
  connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    hover_ = v.toReal();
    apply();
  });
  setChild(child);
  if (child) watch(child);
}

// Mouse events go to the innermost widget under the pointer, so the filter has to sit on each
// descendant and not just on the child.
void PressableCard::watch(QObject* object) {
  object->installEventFilter(this);
  for (QObject* c : object->children()) {
    if (c->isWidgetType()) watch(c);
  }
}

bool PressableCard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Widgets added later are watched too, with whatever children they already have; otherwise
    // presses on them would go unnoticed.
    case QEvent::ChildAdded: {
      QObject* added = static_cast<QChildEvent*>(event)->child();
      if (added && added->isWidgetType()) watch(added);
      break;
    }
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the card would
    // not shrink for it.
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) setPressed(true);
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) setPressed(false);
      break;
    case QEvent::Hide:
      // A child hidden while pressed may never see the release. Descendants that hide are ignored,
      // since the card itself is still shown.
      if (watched == child()) setPressed(false);
      break;
    default: break;
  }
  return false;  // the child handles its own taps
}

void PressableCard::enterEvent(QEnterEvent* event) {
  setHovered(true);
  MotionFrame::enterEvent(event);
}

void PressableCard::leaveEvent(QEvent* event) {
  setHovered(false);
  setPressed(false);  // a press dragged away is cancelled
  MotionFrame::leaveEvent(event);
}

void PressableCard::setPressed(bool pressed) {
  // An unaccepted press travels up through several watched widgets and arrives here once for each;
  // this check keeps the repeats from restarting the animation.
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  // The flag is already updated here, so isPressed() stays right even when nothing moves.
  if (animationsDisabled(this)) return;
  scaleAnimation_->stop();
  // Starting from the present scale avoids a jump when the direction changes midway: a release at
  // 0.98 springs from 0.98 to 1, not from 0.97.
  scaleAnimation_->setStartValue(scale_);
  scaleAnimation_->setEndValue(pressed ? pressedScale : 1.0);
  scaleAnimation_->setDuration(static_cast<int>((pressed ? pressDown : pressUp).count()));
  scaleAnimation_->setEasingCurve(pressed ? easeOutCubicEasing() : pressSpringEasing());
  scaleAnimation_->start();
}

void PressableCard::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  if (animationsDisabled(this)) return;
  hoverAnimation_->stop();
  // As with the press, a pointer that leaves halfway through the rise sinks back from the height
  // reached.
  hoverAnimation_->setStartValue(hover_);
  hoverAnimation_->setEndValue(hovered ? 1.0 : 0.0);
  hoverAnimation_->setDuration(static_cast<int>(hoverDuration.count()));
  hoverAnimation_->setEasingCurve(hovered ? easeOutCubicEasing() : easeInCubicEasing());
  hoverAnimation_->start();
}

void PressableCard::apply() {
  // Covers animations being disabled while one is running: its next tick lands here and puts the
  // card back to rest.
  if (animationsDisabled(this)) {
    scale_ = 1;
    hover_ = 0;
  }
  setChildPaint(1, QPointF(0, -lift * hover_), scale_);
  // The shadow is painted by this frame and not by the child, so the frame needs a repaint of its
  // own.
  update();
}

void PressableCard::paintEvent(QPaintEvent*) {
  if (hover_ <= 0) return;
  // The shadow layer: black at about 8%, offset (0, 4), blurred over 12 px, faded in with hover.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  constexpr int steps = 6;
  const QRectF base = QRectF(rect()).adjusted(0, 4, 0, 0);
  for (int i = steps; i >= 1; --i) {
    const qreal grow = 12.0 * i / steps / 2;
    // The layers overlap and add up: at full hover each has alpha 3 (20 / 6, cut to a whole
    // number), so six of them give nearly 18 of 255.
    p.setBrush(QColor(0, 0, 0, static_cast<int>(20.0 / steps * hover_)));
    p.drawRoundedRect(base.adjusted(grow - 6, grow - 6, 6 - grow, 6 - grow), shadowRadius, shadowRadius);
  }
}

}  // namespace corvel
