#pragma once
// The order history's range button: a rounded pill with a calendar icon and the range on one line.

#include "app/ui/pressable_ink_tile.h"

#include <QWidget>

namespace corvel {

class ShrinkToFitLabel;

// A rounded pill with a calendar icon and the range on one line, scaled down to fit.
class HistoryRangeButton final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int height = 36;
  static constexpr int maxWidth = 180;

  explicit HistoryRangeButton(QWidget* parent);
  void setRangeText(const QString& text);
  QString rangeText() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShrinkToFitLabel* text_;
};

}  // namespace corvel
