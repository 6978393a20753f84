/*
 * Paints a square tile with one icon and leaves press handling and the interaction states to its
 * base class. Each paint reads those states afresh, so the disc and the icon colour follow them
 * without a copy kept here.
 */
#include "app/features/menu/menu_icon_button.h"

#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QPainter>

namespace corvel {

MenuIconButton::MenuIconButton(Look look, const QString& label, std::function<void()> onPressed,
                                       QWidget* parent)
    : PressableInkTile(parent), look_(std::move(look)) {
  setFixedSize(look_.side, look_.side);
  setMouseCursor(Qt::PointingHandCursor);
  setOnPressed(std::move(onPressed));
  setLabel(label);
}

void MenuIconButton::setLabel(const QString& label) {
  setSemanticLabel(label);
  setToolTip(label);
}

QColor MenuIconButton::iconColor() const {
  return states().testFlag(InteractionState::hovered) ? look_.hoverColor : look_.color;
}

QSize MenuIconButton::sizeHint() const { return {look_.side, look_.side}; }

void MenuIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const InteractionStates now = states();
  if (now.testFlag(InteractionState::hovered) || now.testFlag(InteractionState::pressed)) {
    painter.setPen(Qt::NoPen);
    // Pressed wins over hovered: a press gives 0.16 even while the pointer is over the tile,
    // hovering alone 0.08.
    painter.setBrush(withOpacity(look_.hoverColor, now.testFlag(InteractionState::pressed) ? 0.16 : 0.08));
    // The inset of 2 on each side makes a 40 px disc in a 44 px tile.
    painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
  }
  paintIcon(painter, QRectF(rect()), glyphName(look_.icon), iconColor(), look_.iconSize);
}

}  // namespace corvel
