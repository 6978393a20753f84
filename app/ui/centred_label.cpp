#include "app/ui/centred_label.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace corvel {

QLabel* centredLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, QColor::fromRgb(color));
  label->setPalette(pal);
  return label;
}

}  // namespace corvel
