/*
 * Starts from a widget's own font and palette and changes the size, weight or colour, so the rest
 * carries over.
 */
#include "app/features/tables/tables_text_style.h"

#include <QLabel>
#include <QWidget>

namespace corvel {

QFont tablesFont(const QWidget* view, int pixelSize, bool bold) {
  QFont font = view->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QLabel* tablesLabel(const QString& key, const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  // Qt's default guesses the format, so a text that looks like HTML would be rendered as such.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  return label;
}

}  // namespace corvel
