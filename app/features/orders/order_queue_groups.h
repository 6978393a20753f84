#pragma once
// The blocks of the order queue: one per table, one for the orders taken at the counter and one
// for delivery, in the order of their first orders; and the queue's filters.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/order_list.h"
#include "app/features/orders/queue_filter.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// Exactly one of tableNumber and channelLabel is present.
struct OrderQueueGroup {
  std::optional<QString> tableNumber;
  std::optional<QString> channelLabel;
  OrderList orders;

  // The element key of the block's card: "khoi:" and the table, or "kenh:" and the label.
  QString cardKey() const;
};

// A block as the places of its orders in the list it was made from: the queue regroups on every
// store event, and copying every order each time would cost what the whole list holds.
struct OrderQueueBlock {
  std::optional<QString> tableNumber;
  std::optional<QString> channelLabel;
  QList<qsizetype> places;

  QString cardKey() const;
  // The block's orders, taken from the list it was made from.
  OrderList ordersIn(const OrderList& orders) const;
  // Whether `held` are the block's orders of `orders`, order for order.
  bool holdsSameOrders(const OrderList& held, const OrderList& orders) const;
};

// An order that is not remote and has a table number goes to its table's block ("T:" + table);
// every other one to "At the counter" or, when remote, "Delivery" ("C:" + label). Blocks and the
// orders inside them keep the order of the list.
QList<OrderQueueBlock> blocksOfQueue(const OrderList& orders, const AppLocalizations& l10n);

// The same blocks with their orders.
QList<OrderQueueGroup> groupOrdersForQueue(const OrderList& orders, const AppLocalizations& l10n);

// blocksOfQueue carried from one list to the next. Only the orders of the change between the two
// lists are read (see changeBetween): every other order stays in its block, its place moved by
// what was added or removed before it. A change of most of the list, or of the channels' labels,
// groups every order again.
class QueueBlocks {
 public:
  const QList<OrderQueueBlock>& of(const OrderList& orders, const AppLocalizations& l10n);

 private:
  void regroup(const OrderList& orders);
  void follow(const OrderList& orders, const OrderListChange& change);

  OrderList last_;
  QList<OrderQueueBlock> blocks_;
  QString counter_;
  QString delivery_;
  bool grouped_ = false;
};

// all takes every order; pending and preparing those whose status is "PENDING" or "PREPARING",
// whatever its case.
bool inQueueFilter(const Order& order, QueueFilter filter);
qsizetype countInQueueFilter(const OrderList& orders, QueueFilter filter);
OrderList ordersInQueueFilter(const OrderList& orders, QueueFilter filter);

// The orders in each filter, as an OrderTally sums them.
struct QueueFilterCounts {
  qsizetype all = 0;
  qsizetype pending = 0;
  qsizetype preparing = 0;

  qsizetype in(QueueFilter filter) const;
  QueueFilterCounts& operator+=(const QueueFilterCounts& other);
  QueueFilterCounts& operator-=(const QueueFilterCounts& other);
};
// One order's part: 1 in every filter it is in.
QueueFilterCounts queueFilterCountsOf(const Order& order);

}  // namespace corvel
