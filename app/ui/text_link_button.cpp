/*
 * Replaces the push button's drawing with plain text and an optional ring, and leaves clicking and
 * keys to the base class. The hover and focus flags are set by the event handlers, while the
 * enabled and pressed states are read from the button when the colour is chosen.
 */
#include "app/ui/text_link_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/interaction_state.h"
#include "app/ui/palette.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

namespace corvel {

TextLinkColors textLinkColors() {
  return {QColor::fromRgb(palette::accent), QColor::fromRgb(palette::accentStrong),
          QColor::fromRgb(palette::disabledText)};
}

TextLinkButton::TextLinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setFont(appFont(14, 600));
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The order matters: disabled comes first, so a link disabled under the cursor does not show the
// hover colour.
QColor TextLinkButton::currentColor() const {
  const TextLinkColors colors = colors_ ? *colors_ : textLinkColors();
  if (!isEnabled()) return colors.disabled;
  if (hovered_ || isDown()) return colors.hovered;
  return colors.rest;
}

void TextLinkButton::setColors(const TextLinkColors& colors) {
  colors_ = colors;
  update();
}

QSize TextLinkButton::sizeHint() const {
  // The laid-out width, rounded up: horizontalAdvance rounds to the nearest pixel, and a text
  // that is a fraction wider than its box is drawn elided.
  const QFontMetrics metrics(font());
  return {metrics.size(Qt::TextSingleLine, text()).width() + 2 * horizontalPadding,
          metrics.height() + 2 * verticalPadding};
}

void TextLinkButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  painter.setPen(currentColor());
  // Takes off the same padding that sizeHint adds, so at the hinted width the text fits whole. The
  // ellipsis appears only when a layout gives less.
  const QRect inner = rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
  painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(font()).elidedText(text(), Qt::ElideRight, inner.width()));
  if (focusRing_ && hasFocus()) {
    painter.setPen(QPen(QColor::fromRgb(palette::accent), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 2 px pen, so the ring's outer edge is not clipped by the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  }
}

void TextLinkButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void TextLinkButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void TextLinkButton::focusInEvent(QFocusEvent* event) {
  // Set before the base handler, which schedules the repaint that shows the ring. A focus reason
  // that does not count as keyboard focus leaves the ring off.
  focusRing_ = isKeyboardFocus(event->reason());
  QPushButton::focusInEvent(event);
}

void TextLinkButton::focusOutEvent(QFocusEvent* event) {
  focusRing_ = false;
  QPushButton::focusOutEvent(event);
}

}  // namespace corvel
