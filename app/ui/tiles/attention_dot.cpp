/*
 * One function draws the dot both for the widget and for views that paint it themselves. The
 * widget only adds a fixed size, which depends on the ring and is therefore recomputed whenever
 * the ring changes.
 */
#include "app/ui/tiles/attention_dot.h"

#include "app/ui/palette.h"

#include <QPainter>
#include <cmath>

namespace corvel {

AttentionDot::AttentionDot(qreal size, std::optional<QColor> ring, QWidget* parent)
    : QWidget(parent), size_(size), ring_(ring) {
  setObjectName(QStringLiteral("attention-dot"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(sizeHint());
}

void AttentionDot::setRing(std::optional<QColor> ring) {
  ring_ = ring;
  setFixedSize(sizeHint());
  update();
}

QSize AttentionDot::sizeHint() const {
  // Rounded up so the circle is not cut: size 8 gives 8 without a ring and 8 + 3 = 11 with one.
  const int side = static_cast<int>(std::ceil(size_ + (ring_ ? 2 * ringPadding : 0)));
  return {side, side};
}

void AttentionDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintAttentionDot(painter, QRectF(rect()).center(), size_, ring_);
}

void paintAttentionDot(QPainter& painter, QPointF centre, qreal size, std::optional<QColor> ring) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The ring is a full disc painted first; the dot then covers all but its outer 1.5 px.
  if (ring) {
    painter.setBrush(*ring);
    painter.drawEllipse(centre, size / 2 + AttentionDot::ringPadding, size / 2 + AttentionDot::ringPadding);
  }
  painter.setBrush(QColor::fromRgb(palette::dangerText));
  painter.drawEllipse(centre, size / 2, size / 2);
  painter.restore();
}

}  // namespace corvel
