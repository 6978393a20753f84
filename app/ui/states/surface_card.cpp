/*
 * Offers two ways to draw a card: a widget that paints a bordered surface behind one padded child,
 * and a function that fills another view with a gradient.
 */
#include "app/ui/states/surface_card.h"

#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

SurfaceCard::SurfaceCard(QWidget* child, int padding, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("surface-card"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  // A null child leaves an empty card. Otherwise the layout makes the card the child's parent, and
  // so its owner.
  if (child_) layout->addWidget(child_);
}

void SurfaceCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p, QRectF(rect()), CardStyle{.fill = palette::surface, .border = palette::outline, .radius = cornerRadius});
}

void paintGradientCard(QWidget* view, const palette::Gradient& gradient, qreal radius) {
  QPainter p(view);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(view->rect());
  // Both points share the same x, so the colour changes only with height.
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, QColor::fromRgb(gradient.start));
  fill.setColorAt(1, QColor::fromRgb(gradient.end));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
}

}  // namespace corvel
