#pragma once
// The card of a menu list: a white rounded card with a light border, tinted while hovered and
// drawn slightly smaller while pressed; a tap runs its action. Its content fills it inside the
// padding.

#include "app/ui/pressable_ink_tile.h"

#include <QMargins>

namespace corvel {

class MenuCard : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int radius = 14;
  static constexpr int defaultPadding = 14;

  explicit MenuCard(QWidget* parent = nullptr);

  // The content (owned) inside the padding.
  void setCardContent(QWidget* content, const QMargins& padding = QMargins(defaultPadding, defaultPadding,
                                                                             defaultPadding, defaultPadding));

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvel
