/*
 * Paints a fill colour as a rounded, borderless box behind the content column that the constructor
 * builds; `setFill` stores a new colour and schedules a repaint, leaving the column untouched.
 */
#include "app/ui/tinted_panel.h"

#include "app/ui/column.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

TintedPanel::TintedPanel(QColor fill, int padding, QWidget* parent)
    : QWidget(parent), fill_(fill), column_(makeColumn(this, 8, padding)) {}

void TintedPanel::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void TintedPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill_);
  p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

}  // namespace corvel
