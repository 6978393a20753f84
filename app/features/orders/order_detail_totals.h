#pragma once
// The order detail's card of lines and money: each line by its item's id, then the delivery fee,
// subtotal, discount and total. It takes each new order in place: the lines kept are the same
// widgets, so a line's open menu stays. A long order shows its first lines, and a batch more each
// time the view asks (as its list nears the last line shown): lines far below are made only when
// they are about to be seen, so an order of any length keeps the window answering.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_item_line.h"
#include "app/ui/painters/card_painter.h"

#include <QFrame>
#include <QList>
#include <QRgb>

class QLabel;

namespace corvel {

class KeyedList;

class OrderDetailTotals final : public CardBox {
  Q_OBJECT
 public:
  static constexpr qsizetype linesPerBatch = 100;

  OrderDetailTotals(OrderItemLine::PickStatus pick, QWidget* parent);

  void setOrder(const Order& order);
  // The line shown for the item, or null.
  OrderItemLine* lineFor(const QString& itemId) const;
  // The list of the lines made so far.
  KeyedList* lineList() const { return lines_; }
  // Whether some of the order's lines are not made yet.
  bool hasLinesLeft() const { return items_.size() > allowed_; }
  // Makes the next batch of lines, when some are left.
  void showMoreLines();

 private:
  struct MoneyRow {
    QWidget* row = nullptr;
    QLabel* value = nullptr;
  };
  MoneyRow addMoneyRow(const char* key, const TextPair& name, bool strong, QRgb colour);
  // Shows the first `allowed_` lines of the order.
  void showLines();

  OrderItemLine::PickStatus pick_;
  QList<OrderItem> items_;
  qsizetype allowed_ = linesPerBatch;
  KeyedList* lines_ = nullptr;
  MoneyRow shipping_;
  MoneyRow subtotal_;
  MoneyRow discount_;
  MoneyRow total_;
};

}  // namespace corvel
