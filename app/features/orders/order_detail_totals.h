#pragma once
// The order detail's card of lines and money: each line by its item's id, then the delivery fee,
// subtotal, discount and total (a few fixed rows, not a list). It takes each new order in place:
// the lines kept are the same widgets, so a line's open menu stays. Only the lines in view (and a
// screen around them) are made, so an order of any length keeps the window answering.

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
  OrderDetailTotals(OrderItemLine::PickStatus pick, QWidget* parent);

  void setOrder(const Order& order);
  // The line shown for the item, or null.
  OrderItemLine* lineFor(const QString& itemId) const;
  // The list of the lines.
  KeyedList* lineList() const { return lines_; }

 private:
  struct MoneyRow {
    QWidget* row = nullptr;
    QLabel* value = nullptr;
  };
  MoneyRow addMoneyRow(const char* key, const TextPair& name, bool strong, QRgb colour);

  OrderItemLine::PickStatus pick_;
  KeyedList* lines_ = nullptr;
  MoneyRow shipping_;
  MoneyRow subtotal_;
  MoneyRow discount_;
  MoneyRow total_;
};

}  // namespace corvel
