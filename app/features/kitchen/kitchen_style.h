#pragma once
// What the pieces of the cooks' board share of their looks: their labels, the quantity badge, the
// card's surface and the amber of a dish that waits too long.

#include "app/ui/palette.h"

#include <QRgb>
#include <QString>
#include <QtGlobal>

class QLabel;
class QLayout;
class QPainter;
class QRect;
class QWidget;

namespace corvel {

class StatusChip;

inline constexpr QRgb kitchenAmber = palette::warningText;

QLabel* kitchenLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false,
                     QRgb colour = palette::text);

// At most `lines` lines of the label's font.
void capKitchenLines(QLabel* label, int lines);

// Takes every item out of the layout and its inner layouts, and hides and deletes their widgets.
void clearKitchenLayout(QLayout* layout);

// The "×" quantity of a line or portion.
StatusChip* kitchenQuantityBadge(qint64 quantity, bool dense, QWidget* parent);
// The badge's text: "×" and the count.
QString kitchenQuantityText(qint64 quantity);

// A rounded rectangle over `area` in `fill`, with a solid one-pixel outline unless `outline` is 0,
// painted in the part `dirty` only: the rows of its corners with the rounded path of a short
// rectangle of the same width, the straight rows between them flat. A tall card repainted in part
// (a chip inside it, or the part of it in view) rasterises no path over its whole height.
void paintRoundedSurface(QPainter& painter, const QRect& area, qreal radius, QRgb fill, QRgb outline,
                         const QRect& dirty);
// A white card with a thin border, in the part `dirty` (a dashed border is drawn whole).
void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line, const QRect& dirty);

}  // namespace corvel
