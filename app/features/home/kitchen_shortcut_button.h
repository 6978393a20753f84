#pragma once
// The round shortcut to the kitchen in the dashboard's header: a 44 × 44 white circle with a thin
// border and an icon, paler while hovered, and a red dot at its top right while flagged. The dot
// stands out of the circle, so the button is a little larger than the circle.

#include "app/ui/pressable_ink_tile.h"

#include <functional>

namespace corvel {

class KitchenShortcutButton final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int circleSize = 44;
  static constexpr qreal iconSize = 18;
  static constexpr int dotSize = 8;
  // Where the dot stands out of the circle: above its top and beyond its right edge.
  static constexpr int dotAbove = 3;
  static constexpr int dotBeyond = 4;

  KitchenShortcutButton(QString icon, std::function<void()> action, const QString& tooltip, bool flagged,
                        QWidget* parent = nullptr);

  void setFlagged(bool flagged);
  bool isFlagged() const { return flagged_; }
  void setTooltipText(const QString& tooltip);

  // The circle inside the button.
  QRect circleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  bool flagged_;
};

}  // namespace corvel
