#pragma once
// The kit's label: its text is plain text from the start (Qt::PlainText), so a name, a message or
// anything else from outside shows as written and never as rich text. Optionally in a font and a
// colour (the WindowText role of its palette), and wrapping.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRgb>
#include <QString>

namespace corvel {

class PlainLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);
  // Wraps its lines.
  PlainLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent = nullptr);

  void setColor(const QColor& color);
  QColor color() const;
};

}  // namespace corvel
