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

// A white card with a thin border.
void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line);

}  // namespace corvel
