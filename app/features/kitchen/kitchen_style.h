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

// Whether `part` lies inside the fill of a rounded rectangle over `area`, clear of its one-pixel
// edge and of its corners: there the fill is one flat colour.
bool insideRoundedFill(const QRect& area, qreal radius, const QRect& part);
// A white card with a thin border. Only `dirty` is to be painted (a chip inside the card that
// repaints): inside the fill it is filled flat, and the border's path is not drawn at all.
void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line, const QRect& dirty);

}  // namespace corvel
