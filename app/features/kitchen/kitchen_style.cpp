/*
 * Drawing and layout helpers for the kitchen cards. The label and badge functions return new
 * widgets owned by the given parent, and the layout is emptied recursively before it is refilled.
 * The painting functions split a rounded rectangle into two corner bands and a straight middle, so
 * a repaint touches only the parts that meet the dirty rectangle.
 */
#include "app/features/kitchen/kitchen_style.h"

#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/plain_label.h"

#include <QLayout>
#include <QPainter>
#include <cmath>

namespace corvel {

QLabel* kitchenLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, QRgb colour) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), colour, parent);
}

// The cap is worked out from the font the label has now: at a line spacing of 20, two lines give
// 42 pixels. A later font change needs another call.
void capKitchenLines(QLabel* label, int lines) {
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
}

void clearKitchenLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so a widget may be cleared from within its own handler;
      // hiding it first takes it off the screen at once.
      widget->hide();
      widget->deleteLater();
    }
    // A nested layout is its own item, so it must be emptied before the delete below destroys it.
    if (QLayout* inner = item->layout()) clearKitchenLayout(inner);
    delete item;
  }
}

QString kitchenQuantityText(qint64 quantity) { return QStringLiteral("×") + QString::number(quantity); }

StatusChip* kitchenQuantityBadge(qint64 quantity, bool dense, QWidget* parent) {
  auto* badge = new StatusChip(kitchenQuantityText(quantity), ChipTone::primary, {}, dense, parent);
  badge->setObjectName(QStringLiteral("quantity-badge"));
  return badge;
}

namespace {

void drawRoundedShape(QPainter& painter, const QRect& shape, qreal radius, QRgb fill, QRgb outline) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor::fromRgba(fill));
  if (qAlpha(outline) == 0) {
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(shape), radius, radius);
    return;
  }
  painter.setPen(QPen(QColor::fromRgba(outline), 1));
  // A one-pixel pen is centred on its path; the half-pixel inset makes it cover whole pixels
  // inside the shape instead of straddling its edge.
  painter.drawRoundedRect(QRectF(shape).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

void paintRoundedSurface(QPainter& painter, const QRect& area, qreal radius, QRgb fill, QRgb outline,
                         const QRect& dirty) {
  const int corner = static_cast<int>(std::ceil(radius)) + 1;
  // A radius of 20 gives corner 21 and side 44: up to 44 pixels of height the whole shape is drawn
  // as one path.
  const int side = 2 * corner + 2;  // a rounded rectangle this tall has the top and bottom rows of any taller one
  const QRect part = area.intersected(dirty);
  if (part.isEmpty()) return;
  if (area.height() <= side) {
    drawRoundedShape(painter, area, radius, fill, outline);
    return;
  }
  const QRect top(area.left(), area.top(), area.width(), corner);
  const QRect bottom(area.left(), area.bottom() - corner + 1, area.width(), corner);
  for (const QRect& band : {top, bottom}) {
    const QRect shown = band.intersected(part);
    if (shown.isEmpty()) continue;
    // The short shape sits flush with the end of the area its band belongs to. For rows 0 to 199
    // and side 44, the lower one covers rows 156 to 199 and the clip lets only 179 to 199 through.
    const QRect shortShape(area.left(), band == top ? area.top() : area.bottom() - side + 1, area.width(), side);
    // Without the save and restore, the second band's clip would be intersected with the first
    // one's and nothing of it would show.
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    drawRoundedShape(painter, shortShape, radius, fill, outline);
    painter.restore();
  }
  // Between them the sides are straight: the outline is the area's first and last column.
  const QRect middle = area.adjusted(0, corner, 0, -corner).intersected(part);
  if (middle.isEmpty()) return;
  if (qAlpha(outline) == 0) {
    painter.fillRect(middle, QColor::fromRgba(fill));
    return;
  }
  painter.fillRect(middle, QColor::fromRgba(outline));
  const QRect inside = middle.intersected(area.adjusted(1, 0, -1, 0));
  if (!inside.isEmpty()) painter.fillRect(inside, QColor::fromRgba(fill));
}

void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line, const QRect& dirty) {
  if (line == Qt::SolidLine) {
    paintRoundedSurface(painter, area, radius, palette::surface, palette::outline, dirty);
    return;
  }
  // A dash pattern runs on around the path from its start, so this border is not put together from
  // bands.
  QPen pen(QColor::fromRgb(palette::outline), 1, line);
  painter.setPen(pen);
  painter.setBrush(QColor::fromRgb(palette::surface));
  painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace corvel
