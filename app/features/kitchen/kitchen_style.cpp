#include "app/features/kitchen/kitchen_style.h"

#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/plain_label.h"

#include <QLayout>
#include <QPainter>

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

StatusChip* kitchenQuantityBadge(qint64 quantity, bool dense, QWidget* parent) {
  auto* badge = new StatusChip(QStringLiteral("×") + QString::number(quantity), ChipTone::primary, {}, dense, parent);
  badge->setObjectName(QStringLiteral("quantity-badge"));
  return badge;
}

void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line) {
  QPen pen(QColor::fromRgb(palette::outline), 1, line);
  painter.setPen(pen);
  painter.setBrush(QColor::fromRgb(palette::surface));
  painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace corvel
