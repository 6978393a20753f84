#pragma once
// The level bar of a stock card: a 6 px track with a fill from the left, red for a low item, else
// in the brand colour. The fill's share is stockBarFraction of the item, or when that is none
// stockBarFallbackFraction of its quantity and minimum, held within 0..1.

#include "app/features/inventory/inventory_item.h"

#include <QWidget>
#include <optional>

namespace corvel {

// 0 for level "OUT"; else days left / 60 within 0.04..1 when the days are known; else none.
std::optional<double> stockBarFraction(const InventoryItem& item);
// 0 for a quantity at or below 0; quantity / (4 × minimum) within 0..1 for a minimum above 0;
// else 1.
double stockBarFallbackFraction(double currentQuantity, double minQuantity);

class StockLevelBar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int barHeight = 6;

  StockLevelBar(const InventoryItem& item, bool low, QWidget* parent = nullptr);

  void setItem(const InventoryItem& item, bool low);
  double fraction() const { return fraction_; }
  bool isLow() const { return low_; }
  // The fill, whose width is the bar's width × the fraction.
  QWidget* fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeFill();

  double fraction_ = 0;
  bool low_ = false;
  QWidget* fill_;
};

}  // namespace corvel
