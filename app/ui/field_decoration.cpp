/*
 * Splits the look of a form field into two steps: working out plain values from its state, then
 * painting them. The state functions build a FieldDecoration or a text style from palette colours
 * and need no widget or painter. A caller takes the result of fieldDecoration or
 * inlineFieldDecoration and hands it with the box to paintFieldDecoration, which does the drawing.
 * Nothing is kept between calls, so a change of state means computing and painting again.
 */
#include "app/ui/field_decoration.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace corvel {

FieldDecoration fieldDecoration(bool disabled, bool hasError, InteractionStates states) {
  FieldDecoration decoration;
  const bool focused = states.testFlag(InteractionState::focused);
  // Error beats focus and focus beats hover. The disabled flag plays no part here, so a disabled
  // field in error still gets the danger border and halo.
  if (hasError) {
    decoration.border = QColor::fromRgb(palette::danger);
  } else if (focused) {
    decoration.border = QColor::fromRgb(palette::accent);
  } else if (states.testFlag(InteractionState::hovered)) {
    decoration.border = withOpacity(palette::mutedText, 0.55);
  } else {
    decoration.border = QColor::fromRgb(palette::outline);
  }
  decoration.borderWidth = focused || hasError ? 1.5 : 1.0;
  decoration.radius = defaultFieldRadius;
  if (focused || hasError) decoration.halo = withOpacity(hasError ? palette::danger : palette::accent, 0.14);
  decoration.fill = QColor::fromRgb(disabled ? palette::surfaceMuted : palette::surface);
  return decoration;
}

FieldDecoration inlineFieldDecoration(bool disabled, bool hasError, InteractionStates states,
                                      std::optional<QColor> fill, qreal radius) {
  FieldDecoration decoration = fieldDecoration(disabled, hasError, states);
  // A disabled box keeps the muted fill, so a caller's own colour cannot hide that state.
  if (fill && !disabled) decoration.fill = *fill;
  decoration.radius = radius;
  return decoration;
}

// Two paddings of 11.5 around a 21 px text line make a field 44 px high.
QMarginsF fieldContentPadding(bool hasPrefix) { return QMarginsF(hasPrefix ? 4 : 12, 11.5, 12, 11.5); }

FieldTextStyle fieldTextStyle(bool disabled, int weight) {
  return {appFont(15, weight), 1.4, QColor::fromRgb(disabled ? palette::mutedText : palette::text)};
}

FieldTextStyle fieldPlaceholderStyle() { return {appFont(15, 500), 1.4, QColor::fromRgb(palette::mutedText)}; }

void paintFieldDecoration(QPainter& painter, const QRectF& box, const FieldDecoration& decoration) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Corners cannot exceed half the shorter side: a 40 x 20 box with radius 12 is drawn with 10.
  const qreal radius = std::min(decoration.radius, std::min(box.width(), box.height()) / 2);
  if (decoration.halo) {
    // A shadow with no blur and a spread of 3: the box grown by 3 px, under the box.
    QPainterPath halo;
    halo.addRoundedRect(box.adjusted(-fieldHaloSpread, -fieldHaloSpread, fieldHaloSpread, fieldHaloSpread),
                        radius + fieldHaloSpread, radius + fieldHaloSpread);
    QPainterPath inner;
    inner.addRoundedRect(box, radius, radius);
    // The box is cut out of the ring, so a translucent fill does not mix with the halo colour.
    painter.fillPath(halo.subtracted(inner), *decoration.halo);
  }
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  painter.fillPath(shape, decoration.fill);
  const qreal half = decoration.borderWidth / 2;
  painter.setPen(QPen(decoration.border, decoration.borderWidth));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves in by half the width to keep the stroke inside
  // the box. A 1.5 px border with radius 12 follows a path 0.75 px in, with radius 11.25. The
  // lower bound of 0 covers corners smaller than half the pen.
  painter.drawRoundedRect(box.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half),
                          std::max<qreal>(0, radius - half));
  painter.restore();
}

}  // namespace corvel
