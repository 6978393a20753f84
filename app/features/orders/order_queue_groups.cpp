#include "app/features/orders/order_queue_groups.h"

#include "app/features/orders/order_texts.h"

#include <QHash>
#include <algorithm>

namespace corvel {

namespace {

QString cardKeyOf(const std::optional<QString>& tableNumber, const std::optional<QString>& channelLabel) {
  return tableNumber ? QStringLiteral("khoi:") + *tableNumber : QStringLiteral("kenh:") + channelLabel.value_or(QString());
}

}  // namespace

QString OrderQueueGroup::cardKey() const { return cardKeyOf(tableNumber, channelLabel); }

QString OrderQueueBlock::cardKey() const { return cardKeyOf(tableNumber, channelLabel); }

QList<Order> OrderQueueBlock::ordersIn(const QList<Order>& orders) const {
  QList<Order> held;
  held.reserve(places.size());
  for (const qsizetype place : places) held.append(orders.at(place));
  return held;
}

bool OrderQueueBlock::holdsSameOrders(const QList<Order>& held, const QList<Order>& orders) const {
  if (held.size() != places.size()) return false;
  for (qsizetype i = 0; i < held.size(); ++i) {
    if (!(held.at(i) == orders.at(places.at(i)))) return false;
  }
  return true;
}

QList<OrderQueueBlock> blocksOfQueue(const QList<Order>& orders, const AppLocalizations& l10n) {
  QList<OrderQueueBlock> blocks;
  // Tables by their number, the counter and delivery by their label: the two never meet.
  QHash<QString, qsizetype> tableBlocks;
  QHash<QString, qsizetype> channelBlocks;
  const QString counter = channelLabel(false, l10n);
  const QString delivery = channelLabel(true, l10n);
  for (qsizetype place = 0; place < orders.size(); ++place) {
    const Order& order = orders.at(place);
    const bool atTable = !order.isRemote && order.tableNumber && !order.tableNumber->isEmpty();
    const QString& key = atTable ? *order.tableNumber : order.isRemote ? delivery : counter;
    QHash<QString, qsizetype>& index = atTable ? tableBlocks : channelBlocks;
    const auto found = index.constFind(key);
    if (found != index.constEnd()) {
      blocks[*found].places.append(place);
      continue;
    }
    index.insert(key, blocks.size());
    OrderQueueBlock block;
    if (atTable) {
      block.tableNumber = key;
    } else {
      block.channelLabel = key;
    }
    block.places.append(place);
    blocks.append(std::move(block));
  }
  return blocks;
}

QList<OrderQueueGroup> groupOrdersForQueue(const QList<Order>& orders, const AppLocalizations& l10n) {
  QList<OrderQueueGroup> groups;
  for (const OrderQueueBlock& block : blocksOfQueue(orders, l10n)) {
    groups.append(OrderQueueGroup{block.tableNumber, block.channelLabel, block.ordersIn(orders)});
  }
  return groups;
}

bool inQueueFilter(const Order& order, QueueFilter filter) {
  switch (filter) {
    case QueueFilter::all: return true;
    case QueueFilter::pending: return order.status.compare(QLatin1String("PENDING"), Qt::CaseInsensitive) == 0;
    case QueueFilter::preparing: return order.status.compare(QLatin1String("PREPARING"), Qt::CaseInsensitive) == 0;
  }
  return false;
}

qsizetype countInQueueFilter(const QList<Order>& orders, QueueFilter filter) {
  if (filter == QueueFilter::all) return orders.size();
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
