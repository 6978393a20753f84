#include "app/ui/tinted_label.h"

#include <QPainter>

namespace corvel {

TintedLabel::TintedLabel(const QString& text, CardStyle card, QRgb ink, QWidget* parent) : QLabel(parent), card_(card) {
  setTextFormat(Qt::PlainText);
  setText(text);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgba(ink));
  setPalette(colours);
}

void TintedLabel::paintEvent(QPaintEvent* event) {
  {
    QPainter p(this);
    paintCard(p, QRectF(rect()), card_);
  }
  QLabel::paintEvent(event);
}

}  // namespace corvel
