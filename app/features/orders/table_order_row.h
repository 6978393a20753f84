#pragma once
// One order in a card of the queue, tappable as a whole: "Order #" and its number, its ticking
// age and its status; the item summary and the total; and, while it is not paid, its payment
// status at the right.

#include "app/features/orders/order.h"
#include "app/ui/pressable_ink_tile.h"

#include <functional>

namespace corvel {

class ElidedLabel;
class OrderAgeChip;
class StatusBadge;

class TableOrderRow final : public PressableInkTile {
  Q_OBJECT
 public:
  using OnTap = std::function<void(const Order&)>;

  // Build it with a parent inside the app's provider and localization scopes.
  TableOrderRow(Order order, OnTap onTap, QWidget* parent);

  // Shows the order's new state in place (the age keeps ticking from its creation time).
  void setOrder(Order order);
  const Order& order() const { return order_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void applyWidths();

  Order order_;
  OnTap onTap_;
  ElidedLabel* number_;
  OrderAgeChip* age_;
  StatusBadge* status_;
  ElidedLabel* summary_;
  ElidedLabel* total_;
  QWidget* paymentLine_;
  StatusBadge* payment_;
};

}  // namespace corvel
