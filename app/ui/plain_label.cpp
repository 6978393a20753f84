/*
 * Fixes a QLabel to plain text and keeps its colour in the palette, where color() reads it back.
 */
#include "app/ui/plain_label.h"

#include <QPalette>

namespace corvel {

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setText(text);
}

PlainLabel::PlainLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent) : PlainLabel(text, parent) {
  setWordWrap(true);
  setFont(font);
  setColor(QColor::fromRgba(color));
}

void PlainLabel::setColor(const QColor& color) {
  // Works on a copy of the current palette, so its other roles keep their colours.
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, color);
  setPalette(colors);
}

QColor PlainLabel::color() const { return palette().color(QPalette::WindowText); }

}  // namespace corvel
