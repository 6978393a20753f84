#include "app/features/orders/order_queue_groups.h"

#include "app/features/orders/order_texts.h"

#include <QHash>
#include <algorithm>

namespace corvel {

namespace {

QString cardKeyOf(const std::optional<QString>& tableNumber, const std::optional<QString>& channelLabel) {
  return tableNumber ? QStringLiteral("khoi:") + *tableNumber
                     : QStringLiteral("kenh:") + channelLabel.value_or(QString());
}

}  // namespace

QString OrderQueueGroup::cardKey() const { return cardKeyOf(tableNumber, channelLabel); }

QString OrderQueueBlock::cardKey() const { return cardKeyOf(tableNumber, channelLabel); }

OrderList OrderQueueBlock::ordersIn(const OrderList& orders) const {
  OrderList held;
  held.reserve(places.size());
  for (const qsizetype place : places) held.appendFrom(orders, place);
  return held;
}

bool OrderQueueBlock::holdsSameOrders(const OrderList& held, const OrderList& orders) const {
  if (held.size() != places.size()) return false;
  for (qsizetype i = 0; i < held.size(); ++i) {
    if (!held.sameOrder(i, orders, places.at(i))) return false;
  }
  return true;
}

QList<OrderQueueBlock> blocksOfQueue(const OrderList& orders, const AppLocalizations& l10n) {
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

QList<OrderQueueGroup> groupOrdersForQueue(const OrderList& orders, const AppLocalizations& l10n) {
  QList<OrderQueueGroup> groups;
  for (const OrderQueueBlock& block : blocksOfQueue(orders, l10n)) {
    groups.append(OrderQueueGroup{block.tableNumber, block.channelLabel, block.ordersIn(orders)});
  }
  return groups;
}

namespace {

// Texts equal but for case have one length: most statuses are told apart by theirs, without
// reading a character, and the service's own capitals without folding any.
bool isStatus(const QString& status, QLatin1StringView wanted) {
  return status.size() == wanted.size() && (status == wanted || status.compare(wanted, Qt::CaseInsensitive) == 0);
}

}  // namespace

bool inQueueFilter(const Order& order, QueueFilter filter) {
  switch (filter) {
    case QueueFilter::all: return true;
    case QueueFilter::pending: return isStatus(order.status, QLatin1StringView("PENDING"));
    case QueueFilter::preparing: return isStatus(order.status, QLatin1StringView("PREPARING"));
  }
  return false;
}

qsizetype countInQueueFilter(const OrderList& orders, QueueFilter filter) {
  if (filter == QueueFilter::all) return orders.size();
  return std::count_if(orders.begin(), orders.end(),
                       [filter](const Order& order) { return inQueueFilter(order, filter); });
}

OrderList ordersInQueueFilter(const OrderList& orders, QueueFilter filter) {
  // Every order: the list itself, shared rather than copied order by order.
  if (filter == QueueFilter::all) return orders;
  OrderList kept;
  for (qsizetype i = 0; i < orders.size(); ++i) {
    if (inQueueFilter(orders.at(i), filter)) kept.appendFrom(orders, i);
  }
  return kept;
}

}  // namespace corvel
