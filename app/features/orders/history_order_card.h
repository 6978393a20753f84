#pragma once
// The card of one order of the order history.

#include "app/features/orders/order.h"
#include "app/ui/pressable_ink_tile.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class ShrinkToFitLabel;
class StatusBadge;

// One order: its number and time, items and channel on the left; total and status on the right.
// Tinted while hovered; a tap opens the order.
class HistoryOrderCard final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 16;

  HistoryOrderCard(const Order& order, QWidget* parent);
  void setOrder(const Order& order);
  const Order& order() const { return order_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Caps the time at half of its line whenever the left column gets a new width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill();

  Order order_;
  ShrinkToFitLabel* number_;
  ElidedLabel* time_;
  ElidedLabel* details_;
  ShrinkToFitLabel* total_;
  StatusBadge* status_;
  QWidget* left_;
  QWidget* right_;
};

}  // namespace corvel
