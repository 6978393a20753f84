#include "app/features/orders/order_queue_groups.h"

#include "app/features/orders/order_texts.h"

#include <QHash>
#include <algorithm>

namespace corvel {

QString OrderQueueGroup::cardKey() const {
  return tableNumber ? QStringLiteral("khoi:") + *tableNumber
                     : QStringLiteral("kenh:") + channelLabel.value_or(QString());
}

QList<OrderQueueGroup> groupOrdersForQueue(const QList<Order>& orders, const AppLocalizations& l10n) {
  QList<OrderQueueGroup> groups;
  QHash<QString, qsizetype> indexByKey;
  for (const Order& order : orders) {
    const bool atTable = !order.isRemote && order.tableNumber && !order.tableNumber->isEmpty();
    OrderQueueGroup group;
    QString key;
    if (atTable) {
      group.tableNumber = *order.tableNumber;
      key = QStringLiteral("T:") + *order.tableNumber;
    } else {
      group.channelLabel = channelLabel(order.isRemote, l10n);
      key = QStringLiteral("C:") + *group.channelLabel;
    }
    const auto found = indexByKey.constFind(key);
    if (found != indexByKey.constEnd()) {
      groups[*found].orders.append(order);
      continue;
    }
    indexByKey.insert(key, groups.size());
    group.orders.append(order);
    groups.append(std::move(group));
  }
  return groups;
}

bool inQueueFilter(const Order& order, QueueFilter filter) {
  switch (filter) {
    case QueueFilter::all: return true;
    case QueueFilter::pending: return order.status.toUpper() == QLatin1String("PENDING");
    case QueueFilter::preparing: return order.status.toUpper() == QLatin1String("PREPARING");
  }
  return false;
}

qsizetype countInQueueFilter(const QList<Order>& orders, QueueFilter filter) {
  return std::count_if(orders.begin(), orders.end(),
                       [filter](const Order& order) { return inQueueFilter(order, filter); });
}

QList<Order> ordersInQueueFilter(const QList<Order>& orders, QueueFilter filter) {
  // Every order: the list itself, shared rather than copied order by order.
  if (filter == QueueFilter::all) return orders;
  QList<Order> kept;
  for (const Order& order : orders) {
    if (inQueueFilter(order, filter)) kept.append(order);
  }
  return kept;
}

}  // namespace corvel
