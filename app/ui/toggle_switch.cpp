/*
 * Draws an on/off switch whose value belongs to its owner: a click or key press hands the opposite
 * value to the handler, and the thumb moves once `setChecked` is called with it. `setChecked`
 * starts an animation whose ticks write `position_`, and the painting derives the thumb's place,
 * the fill's opacity and the knob's colour from that one number. Setting a handler and enabling or
 * disabling the widget both lead to `updateInteractivity`, which keeps focus, cursor and look in
 * step.
 */
#include "app/ui/toggle_switch.h"

#include "app/ui/announced_role.h"
#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvel {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QWidget(parent), onColor_(QColor::fromRgb(palette::accent)), move_(new QVariantAnimation(this)) {
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  announceAsSelectableButton(this);
  move_->setEasingCurve(pressSpringEasing());
  connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    position_ = value.toReal();
    update();
  });
  updateInteractivity();
}

void ToggleSwitch::setChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  setAnnouncedSelected(this, checked);
  moveThumb();
}

void ToggleSwitch::setOnChanged(std::function<void(bool)> onChanged) {
  onChanged_ = std::move(onChanged);
  updateInteractivity();
}

void ToggleSwitch::setOnColor(const QColor& color) {
  onColor_ = color;
  update();
}

void ToggleSwitch::updateInteractivity() {
  const bool interactive = isInteractive();
  setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
  // Changing the policy to `NoFocus` doesn't take away focus already held, so it is dropped here;
  // otherwise a switch that lost its handler would keep its focus ring.
  if (!interactive && hasFocus()) clearFocus();
  if (interactive) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  update();
}

void ToggleSwitch::moveThumb() {
  const qreal target = checked_ ? 1.0 : 0.0;
  move_->stop();
  const int duration = static_cast<int>(motionDuration(this, std::chrono::milliseconds(moveMs)).count());
  // A hidden switch jumps to its target too, so a value set before it is shown doesn't play as a
  // move.
  if (duration == 0 || !isVisible()) {
    position_ = target;
    update();
    return;
  }
  // The move starts from where the thumb is now: a change back to off at 0.6 runs from 0.6 to 0,
  // without a jump.
  move_->setStartValue(position_);
  move_->setEndValue(target);
  move_->setDuration(duration);
  move_->start();
}

void ToggleSwitch::toggle() {
  if (!isInteractive()) return;
  // The owner decides the value: the switch shows what it is given back.
  const std::function<void(bool)> handler = onChanged_;
  // The call goes through a copy, so a handler that replaces `onChanged_` doesn't destroy the
  // function while it runs.
  handler(!checked_);
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isInteractive()) {
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the widget toggles nothing, so dragging off cancels the click.
  if (event->button() == Qt::LeftButton && isInteractive() && rect().contains(event->position().toPoint())) {
    event->accept();
    toggle();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event) {
  // Auto-repeat is left out so that holding a key down toggles once.
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      isInteractive() && !event->isAutoRepeat()) {
    event->accept();
    toggle();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ToggleSwitch::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) updateInteractivity();
  QWidget::changeEvent(event);
}

void ToggleSwitch::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void ToggleSwitch::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isInteractive()) painter.setOpacity(0.4);
  const QRectF track(0.5, (height() - trackHeight) / 2.0 + 0.5, trackWidth - 1, trackHeight - 1);
  const qreal radius = track.height() / 2;
  // An easing curve may run past its ends; clamped, the fill's alpha stays in range and the thumb
  // inside the track.
  const qreal p = std::clamp(position_, 0.0, 1.0);
  // The fill fades in as the thumb travels.
  const QColor offTrack = QColor::fromRgb(hovered_ && isInteractive() ? palette::surfaceMuted : palette::surface);
  QColor fill = onColor_;
  painter.setPen(QPen(QColor::fromRgb(palette::mutedText), 1));
  painter.setBrush(offTrack);
  painter.drawRoundedRect(track, radius, radius);
  fill.setAlphaF(static_cast<float>(p));
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5, radius + 0.5);
  const qreal thumb = track.height() - 8;
  // The track is 39 wide and the thumb 11 (19 - 8), so it travels 20: its left edge goes from 4.5
  // to 24.5, leaving 4 free at either end.
  const qreal travel = track.width() - 8 - thumb;
  const QRectF knob(track.left() + 4 + travel * p, track.top() + 4, thumb, thumb);
  QColor knobColor = QColor::fromRgb(palette::mutedText);
  const QColor on = QColor::fromRgb(palette::surface);
  knobColor.setRedF(knobColor.redF() + (on.redF() - knobColor.redF()) * static_cast<float>(p));
  knobColor.setGreenF(knobColor.greenF() + (on.greenF() - knobColor.greenF()) * static_cast<float>(p));
  knobColor.setBlueF(knobColor.blueF() + (on.blueF() - knobColor.blueF()) * static_cast<float>(p));
  painter.setBrush(knobColor);
  painter.drawEllipse(knob);
  if (hasFocus()) {
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(palette::text), 1.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), height() / 2.0, height() / 2.0);
  }
}

}  // namespace corvel
