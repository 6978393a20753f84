/*
 * Sorts the queue's orders into blocks and counts or picks them by status. QueueBlocks keeps the
 * blocks of the last list as positions in it; given the next list, it either groups every order
 * again or moves the positions by the change between the two. The positions in a block stay
 * ascending, which the binary searches rely on, and the blocks stay sorted by their first
 * position. Positions mean something just with the list they were made from, so ordersIn and
 * holdsSameOrders must be given that list.
 */
#include "app/features/orders/order_queue_groups.h"

#include "app/features/orders/order_texts.h"

#include <QHash>
#include <algorithm>

namespace corvel {

namespace {

// The prefixes keep a table and a channel with the same text apart: a table "5" gives khoi:5, a
// channel label "5" gives kenh:5.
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
  // A new QueueBlocks has no grouping yet, so each call reads every order; the result is copied
  // out before blocks goes away.
  QueueBlocks blocks;
  return blocks.of(orders, l10n);
}

namespace {

// Tables by their number, the counter and delivery by their label: the two never meet.
struct BlockKey {
  bool atTable;
  // Refers to the table number inside the order or to the caller's label, so a key must be used
  // before either goes.
  const QString& key;
};

BlockKey blockKeyOf(const Order& order, const QString& counter, const QString& delivery) {
  // An empty table number counts as none, and a remote order goes to delivery even when it names a
  // table.
  const bool atTable = !order.isRemote && order.tableNumber && !order.tableNumber->isEmpty();
  return {atTable, atTable ? *order.tableNumber : order.isRemote ? delivery : counter};
}

OrderQueueBlock newBlock(const BlockKey& key) {
  OrderQueueBlock block;
  if (key.atTable) {
    block.tableNumber = key.key;
  } else {
    block.channelLabel = key.key;
  }
  return block;
}

// The block of each key, by its index in blocks.
struct BlockIndex {
  QHash<QString, qsizetype> tables;
  QHash<QString, qsizetype> channels;

  explicit BlockIndex(const QList<OrderQueueBlock>& blocks) {
    for (qsizetype i = 0; i < blocks.size(); ++i) {
      if (blocks[i].tableNumber) {
        tables.insert(*blocks[i].tableNumber, i);
      } else {
        channels.insert(blocks[i].channelLabel.value_or(QString()), i);
      }
    }
  }

  // The index of the key's block, made at the end of blocks when there is none.
  qsizetype blockFor(const BlockKey& key, QList<OrderQueueBlock>& blocks) {
    QHash<QString, qsizetype>& index = key.atTable ? tables : channels;
    const auto found = index.constFind(key.key);
    if (found != index.constEnd()) return *found;
    index.insert(key.key, blocks.size());
    blocks.append(newBlock(key));
    return blocks.size() - 1;
  }
};

}  // namespace

const QList<OrderQueueBlock>& QueueBlocks::of(const OrderList& orders, const AppLocalizations& l10n) {
  const QString counter = channelLabel(false, l10n);
  const QString delivery = channelLabel(true, l10n);
  const OrderListChange change = changeBetween(last_, orders);
  // The labels are part of the blocks, so a change of language makes the held ones useless even
  // when no order changed.
  if (!grouped_ || counter != counter_ || delivery != delivery_ || change.isMostOf(orders.size())) {
    counter_ = counter;
    delivery_ = delivery;
    regroup(orders);
  } else {
    follow(orders, change);
  }
  grouped_ = true;
  last_ = orders;
  return blocks_;
}

void QueueBlocks::regroup(const OrderList& orders) {
  blocks_.clear();
  BlockIndex index(blocks_);
  for (qsizetype place = 0; place < orders.size(); ++place) {
    blocks_[index.blockFor(blockKeyOf(orders.at(place), counter_, delivery_), blocks_)].places.append(place);
  }
}

// With A and C at table 1 and B at the counter, the blocks hold [0, 2] and [1]. An order N of
// table 1 put first makes the change {0, 0, 1}, a shift of 1: the blocks become [1, 3] and [2],
// then N joins its table as [0, 1, 3].
void QueueBlocks::follow(const OrderList& orders, const OrderListChange& change) {
  if (change.removed() == 0 && change.added() == 0) return;
  const qsizetype shift = change.added() - change.removed();
  // The orders that went leave their blocks, and those after them move by the shift.
  for (OrderQueueBlock& block : blocks_) {
    QList<qsizetype>& places = block.places;
    const auto gone = std::lower_bound(places.begin(), places.end(), change.first);
    const auto kept = std::lower_bound(gone, places.end(), change.lastEnd);
    // The shift comes before the erase, since erasing makes the iterator kept invalid.
    if (shift != 0) {
      for (auto it = kept; it != places.end(); ++it) *it += shift;
    }
    if (gone != kept) places.erase(gone, kept);
  }
  // The orders that came join theirs.
  BlockIndex index(blocks_);
  // Emptied blocks are still in the index, so an order replaced in a block of one finds its old
  // block again.
  for (qsizetype place = change.first; place < change.nextEnd; ++place) {
    QList<qsizetype>& places =
        blocks_[index.blockFor(blockKeyOf(orders.at(place), counter_, delivery_), blocks_)].places;
    places.insert(std::lower_bound(places.begin(), places.end(), place), place);
  }
  // Blocks go in the order of their first orders.
  blocks_.removeIf([](const OrderQueueBlock& block) { return block.places.isEmpty(); });
  // first() needs a place to read, so the emptied blocks had to go beforehand. No two blocks share
  // a place, so there are no ties.
  const auto byFirstOrder = [](const OrderQueueBlock& a, const OrderQueueBlock& b) {
    return a.places.first() < b.places.first();
  };
  if (!std::is_sorted(blocks_.begin(), blocks_.end(), byFirstOrder)) {
    std::sort(blocks_.begin(), blocks_.end(), byFirstOrder);
  }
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
  // The tally starts from an empty list, so this reads every order; a caller that counts again and
  // again does better with a tally of its own.
  OrderTally<QueueFilterCounts> counts(queueFilterCountsOf);
  return counts.over(orders).in(filter);
}

qsizetype QueueFilterCounts::in(QueueFilter filter) const {
  switch (filter) {
    case QueueFilter::all: return all;
    case QueueFilter::pending: return pending;
    case QueueFilter::preparing: return preparing;
  }
  return 0;
}

QueueFilterCounts& QueueFilterCounts::operator+=(const QueueFilterCounts& other) {
  all += other.all;
  pending += other.pending;
  preparing += other.preparing;
  return *this;
}

QueueFilterCounts& QueueFilterCounts::operator-=(const QueueFilterCounts& other) {
  all -= other.all;
  pending -= other.pending;
  preparing -= other.preparing;
  return *this;
}

// A status outside both filters counts in all alone: {1, 0, 0}.
QueueFilterCounts queueFilterCountsOf(const Order& order) {
  return {1, inQueueFilter(order, QueueFilter::pending) ? 1 : 0, inQueueFilter(order, QueueFilter::preparing) ? 1 : 0};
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
