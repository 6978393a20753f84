/*
 * Adds a card look to PressableInkTile: the constructor sets up pointer feedback, setCardContent
 * wraps the content in a padded box, and paintEvent draws the background from the current
 * interaction states.
 */
#include "app/features/menu/menu_card.h"

#include "app/ui/column.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

MenuCard::MenuCard(QWidget* parent) : PressableInkTile(parent) {
  setMouseCursor(Qt::PointingHandCursor);
  // WA_Hover makes Qt repaint the card when the pointer enters or leaves, which the hover tint
  // needs.
  setAttribute(Qt::WA_Hover);
}

void MenuCard::setCardContent(QWidget* content, const QMargins& padding) {
  auto* box = new QWidget;
  QVBoxLayout* column = makeColumn(box, 0, padding);
  content->setParent(box);
  column->addWidget(content);
  setContent(box);
}

void MenuCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const InteractionStates now = states();
  const bool hovered = now.testFlag(InteractionState::hovered) || now.testFlag(InteractionState::pressed);
  p.setPen(QPen(QColor::fromRgb(now.testFlag(InteractionState::focused) ? palette::accent : palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  // The half-pixel inset keeps the 1 px border inside the widget: at width 100 its centre line
  // runs from 0.5 to 99.5, so the stroke covers 0 to 100.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace corvel
