#pragma once
// A plain-text label on a rounded card of its own (a table's mark, a read-only value in a box):
// the card is painted first, the text over it in `ink`. Padding is the label's contents margins.

#include "app/ui/painters/card_painter.h"

#include <QLabel>

namespace corvel {

class TintedLabel : public QLabel {
  Q_OBJECT
 public:
  TintedLabel(const QString& text, CardStyle card, QRgb ink, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CardStyle card_;
};

}  // namespace corvel
