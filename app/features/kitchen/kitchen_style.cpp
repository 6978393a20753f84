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

void capKitchenLines(QLabel* label, int lines) {
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
}

void clearKitchenLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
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

bool insideRoundedFill(const QRect& area, qreal radius, const QRect& part) {
  const int corner = static_cast<int>(std::ceil(radius)) + 1;
  return area.adjusted(corner, 1, -corner, -1).contains(part) || area.adjusted(1, corner, -1, -corner).contains(part);
}

void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line, const QRect& dirty) {
  if (insideRoundedFill(area, radius, dirty)) {
    painter.fillRect(dirty, QColor::fromRgb(palette::surface));
    return;
  }
  QPen pen(QColor::fromRgb(palette::outline), 1, line);
  painter.setPen(pen);
  painter.setBrush(QColor::fromRgb(palette::surface));
  painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace corvel
