/*
 * Builds a PlainLabel and replaces its alignment with horizontal centring alone, so spare height
 * is left below the text.
 */
#include "app/ui/centred_label.h"
#include "app/ui/plain_label.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace corvel {

QLabel* centredLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent) {
  auto* label = new PlainLabel(text, font, color, parent);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace corvel
