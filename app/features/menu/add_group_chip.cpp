/*
 * Sizes and paints a pill from one label and one font: sizeHint measures with the same font that
 * paintEvent draws with, so the text fits the width asked for. The constructor therefore sets the
 * font before it hands the label to setLabel, which asks for a new layout and a repaint.
 */
#include "app/features/menu/add_group_chip.h"

#include "app/ui/app_fonts.h"
#include "app/ui/painters/dashed_circle_painter.h"
#include "app/ui/palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace corvel {

AddGroupChip::AddGroupChip(const QString& label, QWidget* parent) : PressableInkTile(parent) {
  setObjectName(QStringLiteral("add-group-chip"));
  setFont(appFont(13, 600));
  setMouseCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setLabel(label);
}

void AddGroupChip::setLabel(const QString& label) {
  label_ = label;
  setSemanticLabel(label);
  updateGeometry();
  update();
}

QColor AddGroupChip::outlineColour() const {
  return QColor::fromRgb(states().testFlag(InteractionState::hovered) ? palette::accent : palette::disabledText);
}

QSize AddGroupChip::sizeHint() const {
  const int text = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(label_)));
  // Padding on both sides plus the rounded-up text and one spare pixel: text 40.2 wide counts as
  // 41, giving 28 + 41 + 1 = 70.
  return {2 * sidePadding + text + 1, chipHeight};
}

void AddGroupChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DashedCirclePainter(outlineColour()).paint(painter, QSizeF(size()));
  const bool enabled = isInteractive();
  painter.setPen(QColor::fromRgb(enabled ? palette::text : palette::disabledText));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, label_);
}

}  // namespace corvel
