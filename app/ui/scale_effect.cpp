/*
 * Draws the source through a pixmap scaled about its centre; at scale 1 it draws the source
 * directly and skips the resampling.
 */
#include "app/ui/scale_effect.h"

#include <QPainter>
#include <QPixmap>

namespace corvel {

ScaleEffect::ScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ScaleEffect::setScale(qreal scale) {
  if (qFuzzyCompare(scale_, scale)) return;
  scale_ = scale;
  update();
}

void ScaleEffect::draw(QPainter* painter) {
  if (qFuzzyCompare(scale_, 1.0)) {
    drawSource(painter);
    return;
  }
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (pixmap.isNull()) return;
  const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // Moves the centre to the origin, scales, and moves back. With the centre at 50 and a scale of
  // 0.9, the edge at 0 lands on 5.
  painter->translate(centre);
  painter->scale(scale_, scale_);
  painter->translate(-centre);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

}  // namespace corvel
