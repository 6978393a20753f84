#pragma once
// How the kit's form fields are framed: the state-dependent border, halo and fill, the inner
// padding, the text style, and the frame of the inline-label variants.

#include "app/ui/interaction_state.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <optional>

class QPainter;

namespace corvel {

struct FieldDecoration {
  QColor border;
  qreal borderWidth = 1;
  qreal radius = 12;
  std::optional<QColor> halo;  // a 3 px ring around the box, outside its border
  QColor fill;
};

inline constexpr qreal fieldHaloSpread = 3;
inline constexpr qreal defaultFieldRadius = 12;

// Border: error -> #E25C4A, else focused -> brand, else hovered -> muted ink at 55%, else line;
// 1.5 px when focused or in error, else 1. Halo in the border's base colour at 14% when focused
// or in error. Fill: #F1F5F9 when disabled, else white.
FieldDecoration fieldDecoration(bool disabled, bool hasError, InteractionStates states);

// The decoration of the inline-label frames: fieldDecoration with the caller's fill (when given
// and the box is enabled) and corner radius.
FieldDecoration inlineFieldDecoration(bool disabled, bool hasError, InteractionStates states,
                                      std::optional<QColor> fill, qreal radius);

// Left 4 with a prefix icon, else 12; top 11.5; right 12; bottom 11.5.
QMarginsF fieldContentPadding(bool hasPrefix);

struct FieldTextStyle {
  QFont font;
  qreal lineHeight;  // a multiple of the font size
  QColor color;
};
// 15 px, line height 1.4, ink or muted ink when disabled.
FieldTextStyle fieldTextStyle(bool disabled = false, int weight = 500);
// 15 px in muted ink.
FieldTextStyle fieldPlaceholderStyle();

// Paints the decoration for a box; the halo goes outside `box`, so leave fieldHaloSpread around it.
void paintFieldDecoration(QPainter& painter, const QRectF& box, const FieldDecoration& decoration);

}  // namespace corvel
