/*
 * Paints a rounded gradient button whose text and icon sit in a child ButtonLabel. Interaction
 * states come from PressableInkTile: paintEvent reads them for the overlay, and onStatesChanged
 * adds or removes the dimming effect. Setters that alter the content refresh the geometry, while
 * those for radius and gradient just repaint. The large flag takes effect through relayout, which
 * sets margins and minimum height together.
 */
#include "app/ui/gradient_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/button_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace corvel {

// The order of the tests matters because states can be set together: a button that is both hovered
// and pressed gets the darker pressed overlay.
std::optional<QColor> gradientButtonOverlay(InteractionStates states) {
  if (states.testFlag(InteractionState::disabled)) return std::nullopt;
  if (states.testFlag(InteractionState::pressed)) return withOpacity(palette::shade, 0.14);
  if (states.testFlag(InteractionState::hovered)) return withOpacity(palette::onAccent, 0.12);
  return std::nullopt;
}

GradientButton::GradientButton(const QString& text, QWidget* parent) : PressableInkTile(parent) {
  setPressScaleEnabled(false);
  setMouseCursor(Qt::PointingHandCursor);
  row_ = new QHBoxLayout(this);
  row_->setSpacing(0);
  label_ = new ButtonLabel(this);
  label_->setTextFont(appFont(14, 600));
  label_->setIconSize(16);
  label_->setForeground(QColor::fromRgb(palette::onAccent));
  label_->setText(text);
  // With the Ignored policy the row counts the label's width as 0, which is why sizeHint below
  // adds up the label's own hint instead of asking the layout.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // the label may shrink
  row_->addWidget(label_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  relayout();
  // A virtual call made while the base constructor runs cannot reach this class's override, so the
  // starting state is applied here, once the label and row exist.
  onStatesChanged(states());
}

void GradientButton::setText(const QString& text) {
  label_->setText(text);
  setAccessibleName(text);
  updateGeometry();
}

QString GradientButton::text() const { return label_->text(); }

void GradientButton::setIconName(const QString& name) {
  label_->setIconName(name);
  updateGeometry();
}

void GradientButton::setChild(QWidget* child) {
  label_->setChild(child);
  label_->setForeground(QColor::fromRgb(palette::onAccent));
  updateGeometry();
}

void GradientButton::setLarge(bool large) {
  large_ = large;
  relayout();
}

void GradientButton::setCornerRadius(qreal radius) {
  radius_ = radius;
  update();
}

void GradientButton::setGradient(const ButtonGradient& gradient) {
  gradient_ = gradient;
  update();
}

void GradientButton::relayout() {
  const int vertical = large_ ? 10 : 6;
  row_->setContentsMargins(16, vertical, 16, vertical);
  setMinimumHeight(large_ ? largeMinimumHeight : minimumButtonHeight);
  updateGeometry();
}

QSize GradientButton::sizeHint() const {
  const QMargins margins = row_->contentsMargins();
  QSize content = label_->sizeHint();
  return QSize(content.width() + margins.left() + margins.right(),
               std::max(minimumHeight(), content.height() + margins.top() + margins.bottom()));
}

void GradientButton::onStatesChanged(InteractionStates states) {
  const bool disabled = states.testFlag(InteractionState::disabled);
  // The effect exists exactly while the button is disabled, so other state changes do not rebuild
  // it. It covers the child label as well as the painted background.
  if (disabled && !dimming_) {
    dimming_ = new QGraphicsOpacityEffect(this);
    dimming_->setOpacity(disabledOpacity);
    setGraphicsEffect(dimming_);
  } else if (!disabled && dimming_) {
    setGraphicsEffect(nullptr);  // deletes the effect
    // Without this reset the next disable would take the deleted effect for a live one and skip
    // the dimming.
    dimming_ = nullptr;
  }
  update();
}

void GradientButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  // An oversized radius becomes half the shorter side: 999 on a 44 px high button is drawn as 22,
  // giving round ends.
  const qreal radius = std::min(radius_, std::min(box.width(), box.height()) / 2);
  // The fractions scale with the button, so on 200 x 44 the default gradient runs from (0, 0) to
  // (200, 44).
  QLinearGradient fill(QPointF(box.width() * gradient_.start.x(), box.height() * gradient_.start.y()),
                       QPointF(box.width() * gradient_.end.x(), box.height() * gradient_.end.y()));
  fill.setColorAt(0, gradient_.from);
  fill.setColorAt(1, gradient_.to);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(box, radius, radius);
  // The overlay tints just the gradient: child widgets paint after their parent, so the label
  // stays on top in its own colour.
  if (const auto overlay = gradientButtonOverlay(states())) {
    painter.setBrush(*overlay);
    painter.drawRoundedRect(box, radius, radius);
  }
}

}  // namespace corvel
