#pragma once
// A plain-text label on a rounded card of its own (a table's mark, a read-only value in a box):
// the card is painted first, the text over it in `ink`. Padding is the label's contents margins,
// or `setPadding` for a value boxed as a framed label boxes it.

#include "app/ui/painters/card_painter.h"

#include <QLabel>
#include <QMargins>
#include <optional>

namespace corvel {

class TintedLabel : public QLabel {
  Q_OBJECT
 public:
  TintedLabel(const QString& text, CardStyle card, QRgb ink, QWidget* parent = nullptr);

  // The room between the card's edge and the text: `padding`, and for text aligned to an edge the
  // indent a label in a frame gives its text (half an 'x' of its font before the text, the other
  // half after it). Set after the label's alignment; it follows the font.
  void setPadding(const QMargins& padding);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyPadding();

  CardStyle card_;
  std::optional<QMargins> padding_;
};

}  // namespace corvel
