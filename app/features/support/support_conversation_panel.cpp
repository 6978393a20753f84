/*
 * Holds the conversation and paints a rounded ground behind it in the wide mode alone. setWide()
 * switches the mode, which paintEvent() reads.
 */
#include "app/features/support/support_conversation_panel.h"

#include "app/ui/palette.h"

#include <QPainter>

namespace corvel {

SupportConversationPanel::SupportConversationPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("support-conversation"));
}

void SupportConversationPanel::setWide(bool wide) {
  if (wide == wide_) return;
  wide_ = wide;
  // The object name follows the mode, so a lookup by name has to use the one that fits the current
  // mode.
  setObjectName(wide ? QStringLiteral("support-conversation-panel") : QStringLiteral("support-conversation"));
  update();
}

void SupportConversationPanel::paintEvent(QPaintEvent*) {
  if (!wide_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
  p.setBrush(QColor::fromRgba(palette::surface));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace corvel
