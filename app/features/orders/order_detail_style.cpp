#include "app/features/orders/order_detail_style.h"

#include "app/ui/app_fonts.h"
#include "app/ui/plain_label.h"

#include <QColor>

namespace corvel {

QLabel* detailLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, QRgb colour) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), colour, parent);
}

QVBoxLayout* shapeDetailCard(QFrame* frame, const QString& key, QRgb fill, QRgb border) {
  frame->setObjectName(key);
  frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                           .arg(key, QColor::fromRgb(fill).name(), QColor::fromRgb(border).name()));
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(6);
  return layout;
}

QFrame* detailCard(QWidget* parent, const QString& key, QRgb fill, QRgb border) {
  auto* frame = new QFrame(parent);
  shapeDetailCard(frame, key, fill, border);
  return frame;
}

QFrame* detailDivider(QWidget* parent) {
  auto* divider = new QFrame(parent);
  divider->setFixedHeight(1);
  divider->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(QColor::fromRgb(palette::outline).name()));
  return divider;
}

}  // namespace corvel
