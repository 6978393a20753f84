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
  const int side = static_cast<int>(std::ceil(size_ + (ring_ ? 2 * ringPadding : 0)));
  return {side, side};
}

void AttentionDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF box(QPointF(0, 0), QSizeF(width(), height()));
  QRectF dot = box;
  if (ring_) {
    p.setBrush(*ring_);
    p.drawEllipse(box);
    dot = box.adjusted(ringPadding, ringPadding, -ringPadding, -ringPadding);
  }
  p.setBrush(QColor::fromRgb(palette::errorInk));
  p.drawEllipse(dot);
}

}  // namespace corvel
