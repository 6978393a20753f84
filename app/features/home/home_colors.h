#pragma once
// The tones of the home dashboard, built on the palette's roles.

#include "app/ui/palette.h"

#include <QRgb>

class QColor;
class QPainter;
class QRectF;

namespace corvel {

struct HomeColors {
  QRgb ground = palette::canvas;   // behind the page
  QRgb ink = palette::strongText;  // names, titles, values
  QRgb muted = palette::hintText;  // the greeting, the date line, labels
  QRgb card = palette::surface;    // cards and tiles at rest
  QRgb cardHover = palette::surfaceMuted;
  QRgb line = palette::divider;       // card borders and the stat dividers
  QRgb flag = palette::danger;        // the kitchen dot and the badge pill
  QRgb onFlag = palette::onAccent;    // the badge's count
  QRgb star = palette::warning;       // the rating's star
  QRgb ordersTone = palette::accent;  // the tiles' tones
  QRgb kitchenTone = palette::warning;
  QRgb tablesTone = palette::accent;
  QRgb stockTone = palette::danger;
};
inline constexpr HomeColors homeColors{};

// The dashboard's card: `fill` inside a 1 px border of the line tone, with rounded corners.
void paintHomeCard(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius);

}  // namespace corvel
