/*
 * Two buttons painted by hand with QPainter: a wide pill with the logo and a label, and a circle
 * with the logo alone. The helpers at the top give both the same focus, hover and cursor behaviour
 * and draw the logo. Neither button stores visual state; each paint reads enabled, pressed,
 * hovered and focused from Qt. The pill's size hint and its painting use the same paddings, so
 * they have to change together.
 */
#include "app/auth/google/google_buttons.h"

#include "app/ui/app_fonts.h"
#include "app/ui/painters/google_logo_painter.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvel {
namespace {

constexpr qreal googleDisabledOpacity = 0.38;
// Alpha runs from 0 to 255: 0.12 × 255 is 30.6, rounded to 31, and 0.08 × 255 is 20.4, rounded to
// 20.
constexpr int pressedOverlayAlpha = 31;  // 12%
constexpr int hoveredOverlayAlpha = 20;  // 8%
constexpr QRgb outlineGrey = 0xFFCBD5E1;
constexpr QRgb overlayGrey = 0xFF334155;

// A click cursor only while the button can be pressed.
void updateCursor(QAbstractButton* button) {
  if (button->isEnabled()) {
    button->setCursor(Qt::PointingHandCursor);
  } else {
    // Without a cursor of its own, the disabled button shows the one of its parent.
    button->unsetCursor();
  }
}

void paintLogo(QPainter& painter, const QPointF& topLeft, int size) {
  // Saving and restoring undoes the translation, so later drawing still measures from the button's
  // corner.
  painter.save();
  painter.translate(topLeft);
  GoogleLogoPainter().paint(painter, QSizeF(size, size));
  painter.restore();
}

void setUp(QAbstractButton* button, const QString& key) {
  button->setObjectName(key);
  // Makes Qt repaint when the pointer enters or leaves; the paint code relies on that for its
  // underMouse test.
  button->setAttribute(Qt::WA_Hover);
  button->setFocusPolicy(Qt::StrongFocus);
  updateCursor(button);
}

}  // namespace

GoogleNativeButton::GoogleNativeButton(QWidget* parent) : QAbstractButton(parent) {
  setUp(this, QStringLiteral("google-native-button"));
  setFont(appFont(15, 500));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(buttonHeight);
}

QSize GoogleNativeButton::sizeHint() const {
  const int textWidth = fontMetrics().horizontalAdvance(text());
  // The first term is the padding of both sides, rounded as in paintEvent. At exactly this width,
  // room there equals the text width and the label fits uncut.
  return {buttonHeight / 2 * 2 + logoSize + logoGap + textWidth, buttonHeight};
}

// Leaves space for the paddings and the logo alone; at this width room in paintEvent comes out as
// 0.
QSize GoogleNativeButton::minimumSizeHint() const { return {buttonHeight + logoSize, buttonHeight}; }

void GoogleNativeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(googleDisabledOpacity);
  // The half-pixel inset puts the one-pixel outline on whole pixels: a line centred at 0.5 covers
  // 0 to 1.
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = pill.height() / 2;
  QPainterPath path;
  path.addRoundedRect(pill, radius, radius);
  painter.fillPath(path, QColor::fromRgb(palette::surface));
  // The tint is laid over the surface colour, and pressed wins over hovered when both hold.
  if (isEnabled() && (isDown() || underMouse())) {
    painter.fillPath(
        path, QColor::fromRgb(palette::withAlpha(overlayGrey, isDown() ? pressedOverlayAlpha : hoveredOverlayAlpha)));
  }
  painter.setPen(QPen(QColor::fromRgb(outlineGrey), 1));
  painter.drawPath(path);
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgb(palette::text), 2));
    // The ring moves in by 1 and its radius shrinks by 1, so its curve stays parallel to the
    // outline. Centred at 1.5 and 2 wide, it covers 0.5 to 2.5.
    painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }

  // The G and the label, centred together; the label is cut when the row is too narrow.
  const int side = buttonHeight / 2;
  // Clamped at 0, so a very narrow button does not pass a negative width to the eliding and the
  // text rectangle.
  const int room = qMax(0, width() - 2 * side - logoSize - logoGap);
  const QString label = fontMetrics().elidedText(text(), Qt::ElideRight, room);
  const int contentWidth = logoSize + logoGap + fontMetrics().horizontalAdvance(label);
  // Centres the logo and label but never starts inside the left padding. A width of 300 with a
  // contentWidth of 120 gives 90.
  const qreal left = qMax<qreal>(side, (width() - contentWidth) / 2.0);
  paintLogo(painter, QPointF(left, (height() - logoSize) / 2.0), logoSize);
  painter.setPen(QColor::fromRgb(palette::text));
  painter.setFont(font());
  const QRectF textRect(left + logoSize + logoGap, 0, room, height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
}

void GoogleNativeButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // The cursor does not follow the enabled state by itself, so it is set again on each change.
  if (event->type() == QEvent::EnabledChange) updateCursor(this);
}

GoogleRoundButton::GoogleRoundButton(QWidget* parent) : QAbstractButton(parent) {
  setUp(this, QStringLiteral("google-tron-button"));
  setFixedSize(diameter, diameter);
}

void GoogleRoundButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(googleDisabledOpacity);
  const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Pressed and hovered look the same here: the fill colour is swapped and no tint is laid over
  // it.
  const bool lit = isEnabled() && (isDown() || underMouse());
  painter.setBrush(QColor::fromRgb(lit ? palette::surfaceMuted : palette::surface));
  // Focus has no separate ring on the circle; the outline itself turns darker and wider.
  painter.setPen(QPen(QColor::fromRgb(hasFocus() ? palette::text : outlineGrey), hasFocus() ? 2 : 1));
  painter.drawEllipse(circle);
  // Dividing by 2.0 keeps the half pixel when the difference is odd, so the logo stays exactly
  // centred.
  paintLogo(painter, QPointF((width() - logoSize) / 2.0, (height() - logoSize) / 2.0), logoSize);
}

void GoogleRoundButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) updateCursor(this);
}

}  // namespace corvel
