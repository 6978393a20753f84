/*
 * Draws a small icon button whose look depends on the revealed flag and on the interaction states
 * of its base class. Painting goes from back to front: the hover or press disc, the icon, then the
 * focus ring. The flag changes only through setRevealed(); a press does not flip it here, so the
 * owner's action has to.
 */
#include "app/ui/password_visibility_toggle.h"

#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QPainter>

namespace corvel {
namespace {

constexpr int rightPadding = 4;
constexpr int tapSide = 32;

}  // namespace

PasswordVisibilityToggle::PasswordVisibilityToggle(QWidget* parent) : PressableInkTile(parent) {
  setObjectName(QStringLiteral("app-password-reveal"));
  setPressScaleEnabled(false);
  setMouseCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PasswordVisibilityToggle::setRevealed(bool revealed) {
  if (revealed_ == revealed) return;
  revealed_ = revealed;
  update();
}

void PasswordVisibilityToggle::setTooltipText(const QString& text) {
  setToolTip(text);
  setSemanticLabel(text);
}

QString PasswordVisibilityToggle::iconName() const {
  return revealed_ ? QStringLiteral("visibility_off") : QStringLiteral("visibility");
}

// 36 x 32 in all: a 32 px square for the disc and icon plus the padding on the right.
QSize PasswordVisibilityToggle::sizeHint() const { return {tapSide + rightPadding, tapSide}; }

void PasswordVisibilityToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Disc, icon and ring are centred in this area, not in the widget, which keeps the right padding
  // empty.
  const QRectF area(0, 0, width() - rightPadding, height());
  if (states() & (InteractionState::hovered | InteractionState::pressed)) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(palette::mutedText, states().testFlag(InteractionState::pressed) ? 0.16 : 0.08));
    const qreal side = std::min(area.width(), area.height());
    painter.drawEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
  }
  paintIcon(painter, area, iconName(), QColor::fromRgb(palette::mutedText), iconSize);
  if (states().testFlag(InteractionState::focused)) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(palette::accent), 2));
    // The 2 px pen is centred on its path, so a 30 px circle reaches 32 px across and stays inside
    // the area.
    const qreal side = std::min(area.width(), area.height()) - 2;
    painter.drawEllipse(QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side));
  }
}

}  // namespace corvel
