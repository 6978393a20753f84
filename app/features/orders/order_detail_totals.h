#pragma once
// The order detail's card of lines and money: each line by its item's id, then the delivery fee,
// subtotal, discount and total. It takes each new order in place: the lines kept are the same
// widgets, so a line's open menu stays. A long order gets its lines a batch per turn of the event
// loop, so the window keeps answering while they are made.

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
  static constexpr qsizetype linesPerTurn = 200;

  OrderDetailTotals(OrderItemLine::PickStatus pick, QWidget* parent);

  void setOrder(const Order& order);
  // The line shown for the item, or null.
  OrderItemLine* lineFor(const QString& itemId) const;

 private:
  struct MoneyRow {
    QWidget* row = nullptr;
    QLabel* value = nullptr;
  };
  MoneyRow addMoneyRow(const char* key, const TextPair& name, bool strong, QRgb colour);
  // Shows the first `allowed_` lines of the order and asks for the next batch when more are left.
  void showLines();

  OrderItemLine::PickStatus pick_;
  QList<OrderItem> items_;
  qsizetype allowed_ = linesPerTurn;
  bool moreAsked_ = false;
  KeyedList* lines_ = nullptr;
  MoneyRow shipping_;
  MoneyRow subtotal_;
  MoneyRow discount_;
  MoneyRow total_;
};

}  // namespace corvel
