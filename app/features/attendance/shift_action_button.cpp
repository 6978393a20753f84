/*
 * Draws a pill button whose enabled state follows from its callback: `setAction` stores the
 * callback and enables the button only if there is one, and a click runs whichever is stored at
 * that moment. Painting reads the enabled, pressed and hover states afresh, so the enter and leave
 * handlers merely ask for a repaint.
 */
#include "app/features/attendance/shift_action_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QPainter>

namespace corvel {

ShiftActionButton::ShiftActionButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("shift-action-button"));
  setFont(appFont(14, 700));
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setEnabled(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onPressed_) onPressed_();
  });
}

void ShiftActionButton::setAction(const QString& label, std::function<void()> onPressed) {
  onPressed_ = std::move(onPressed);
  setEnabled(bool(onPressed_));
  if (label != text()) {
    setText(label);
    // The size hint is measured from the label, so a new label needs a new layout pass.
    updateGeometry();
  }
  update();
}

QSize ShiftActionButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 40, metrics.height() + 20};
}

void ShiftActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(0.55);
  const bool tinted = isEnabled() && (isDown() || underMouse());
  // Half a pixel in on each side keeps the smoothed edge inside the widget.
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(tinted ? palette::surfaceMuted : palette::surface));
  p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  p.setPen(QColor::fromRgb(palette::accent));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text());
}

void ShiftActionButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void ShiftActionButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace corvel
