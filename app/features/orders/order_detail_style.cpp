/*
 * Builds the labels, cards and dividers that the detail's sections share. New and existing cards
 * are shaped by the same function, so they look alike.
 */
#include "app/features/orders/order_detail_style.h"

#include "app/ui/app_fonts.h"
#include "app/ui/divider.h"
#include "app/ui/plain_label.h"

namespace corvel {

QLabel* detailLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, QRgb colour) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), colour, parent);
}

QVBoxLayout* shapeDetailCard(CardBox* card, const QString& key, QRgb fill, QRgb border) {
  card->setObjectName(key);
  card->setStyle(CardStyle{.fill = fill, .border = border, .radius = 14});
  auto* layout = new QVBoxLayout(card);
  // Comes to 15 pixels at the sides and 13 at the top and bottom.
  layout->setContentsMargins(14 + 1, 12 + 1, 14 + 1, 12 + 1);  // inside the border
  layout->setSpacing(6);
  return layout;
}

QFrame* detailCard(QWidget* parent, const QString& key, QRgb fill, QRgb border) {
  auto* card = new CardBox(CardStyle{}, parent);
  // Installs the vertical layout on the card; callers reach it again through the card's layout()
  // and cast it to QVBoxLayout.
  shapeDetailCard(card, key, fill, border);
  return card;
}

QWidget* detailDivider(QWidget* parent) { return new Divider(Qt::Horizontal, parent, palette::outline, 1); }

}  // namespace corvel
