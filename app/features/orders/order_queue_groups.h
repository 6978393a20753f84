#pragma once
// The blocks of the order queue: one per table, one for the orders taken at the counter and one
// for delivery, in the order of their first orders; and the queue's filters.

#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order.h"
#include "app/features/orders/queue_filter.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// Exactly one of tableNumber and channelLabel is present.
struct OrderQueueGroup {
  std::optional<QString> tableNumber;
  std::optional<QString> channelLabel;
  QList<Order> orders;

  // The element key of the block's card: "khoi:" and the table, or "kenh:" and the label.
  QString cardKey() const;
};

// An order that is not remote and has a table number goes to its table's block ("T:" + table);
// every other one to "At the counter" or, when remote, "Delivery" ("C:" + label). Blocks and the
// orders inside them keep the order of the list.
QList<OrderQueueGroup> groupOrdersForQueue(const QList<Order>& orders, const AppLocalizations& l10n);

// all takes every order; pending and preparing those whose upper-cased status is "PENDING" or
// "PREPARING".
bool inQueueFilter(const Order& order, QueueFilter filter);
qsizetype countInQueueFilter(const QList<Order>& orders, QueueFilter filter);
QList<Order> ordersInQueueFilter(const QList<Order>& orders, QueueFilter filter);

}  // namespace corvel
