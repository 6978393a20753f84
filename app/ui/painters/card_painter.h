#pragma once
// The kit's card: a rounded box filled with one palette colour, with or without a 1 px border.
// `paintCard` draws it into a widget's own paintEvent; CardBox is a frame (with no frame lines of
// its own) that is nothing but the card, for a screen that lays its content inside one or derives
// its card from it.
//
//   auto* card = new CardBox(CardStyle{.fill = palette::surface, .border = palette::outline, .radius = 16}, this);
//   auto* column = makeColumn(card, 8, QMargins(16, 14, 16, 14));

#include "app/ui/palette.h"

#include <QFrame>
#include <optional>

class QPainter;
class QRectF;

namespace corvel {

struct CardStyle {
  QRgb fill = palette::surface;
  std::optional<QRgb> border = std::nullopt;  // a 1 px line inside the box's edge
  qreal radius = 16;
};

// Fills `box` with the card (antialiased); the border, when there is one, lies inside the box.
void paintCard(QPainter& painter, const QRectF& box, const CardStyle& style);

class CardBox : public QFrame {
  Q_OBJECT
 public:
  explicit CardBox(CardStyle style, QWidget* parent = nullptr);

  const CardStyle& style() const { return style_; }
  void setStyle(const CardStyle& style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CardStyle style_;
};

}  // namespace corvel
