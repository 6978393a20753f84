#include "app/ui/tinted_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace corvel {

TintedLabel::TintedLabel(const QString& text, CardStyle card, QRgb ink, QWidget* parent) : QLabel(parent), card_(card) {
  setTextFormat(Qt::PlainText);
  setText(text);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgba(ink));
  setPalette(colours);
}

void TintedLabel::setPadding(const QMargins& padding) {
  padding_ = padding;
  applyPadding();
}

void TintedLabel::applyPadding() {
  if (!padding_) return;
  // QLabel inside a frame: its size takes a whole 'x' more along each axis the text is aligned to
  // an edge on, and the text sits half an 'x' in from that edge.
  const int x = fontMetrics().horizontalAdvance(QLatin1Char('x'));
  const int lead = x / 2;
  const int trail = x - lead;
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  QMargins margins = *padding_;
  if (align & Qt::AlignLeft)
    margins += QMargins(lead, 0, trail, 0);
  else if (align & Qt::AlignRight)
    margins += QMargins(trail, 0, lead, 0);
  if (align & Qt::AlignTop)
    margins += QMargins(0, lead, 0, trail);
  else if (align & Qt::AlignBottom)
    margins += QMargins(0, trail, 0, lead);
  setContentsMargins(margins);
}

void TintedLabel::paintEvent(QPaintEvent* event) {
  {
    QPainter p(this);
    paintCard(p, QRectF(rect()), card_);
  }
  QLabel::paintEvent(event);
}

void TintedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) applyPadding();
}

}  // namespace corvel
