/*
 * Paints a round icon button with an optional dot and leaves pressing and hover tracking to its
 * base class. The widget is 48 × 50: the 44 px circle plus 4 px at the right and 3 px above and
 * below.
 */
#include "app/features/home/kitchen_shortcut_button.h"

#include "app/features/home/home_colors.h"
#include "app/ui/icons.h"

#include <QPainter>

namespace corvel {

KitchenShortcutButton::KitchenShortcutButton(QString icon, std::function<void()> action, const QString& tooltip,
                                             bool flagged, QWidget* parent)
    : PressableInkTile(parent), icon_(std::move(icon)), flagged_(flagged) {
  // Room for the dot above and beside the circle, and as much below so that the circle stays centred.
  setFixedSize(circleSize + dotBeyond, circleSize + 2 * dotAbove);
  setMouseCursor(Qt::PointingHandCursor);
  setOnPressed(std::move(action));
  setTooltipText(tooltip);
}

void KitchenShortcutButton::setFlagged(bool flagged) {
  // An unchanged flag causes no repaint.
  if (flagged_ == flagged) return;
  flagged_ = flagged;
  update();
}

void KitchenShortcutButton::setTooltipText(const QString& tooltip) {
  setToolTip(tooltip);
  setSemanticLabel(tooltip);
}

QRect KitchenShortcutButton::circleRect() const { return {0, dotAbove, circleSize, circleSize}; }

void KitchenShortcutButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF circle(circleRect());
  const bool hovered = states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(homeColors.line), 1));
  p.setBrush(QColor::fromRgb(hovered ? homeColors.cardHover : homeColors.card));
  // The half pixel inset centres the 1 px pen on pixel centres, so the border stays sharp and
  // within the circle's 44 px.
  p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  paintIcon(p, circle, icon_, QColor::fromRgb(homeColors.ink), iconSize);
  if (!flagged_) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(homeColors.flag));
  // The dot's left edge is at 44 + 4 - 8 = 40, so it ends at 48, the widget's right edge.
  p.drawEllipse(QRectF(circleSize + dotBeyond - dotSize, 0, dotSize, dotSize));
}

}  // namespace corvel
