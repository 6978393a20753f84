#include "app/features/kitchen/kitchen_grouping.h"
#include "app/core/math/saturating.h"

#include <algorithm>
#include <numeric>

namespace corvel {
namespace {

bool isToCook(const OrderItem& item) {
  return item.status.compare(QLatin1String("PENDING"), Qt::CaseInsensitive) == 0 ||
         item.status.compare(QLatin1String("PREPARING"), Qt::CaseInsensitive) == 0;
}

// Whether the two give the board the same: it reads no other field of an order.
bool sameForKitchen(const Order& a, const Order& b) {
  return a.status == b.status && a.items == b.items && a.orderNumber == b.orderNumber && a.isRemote == b.isRemote &&
         a.tableNumber == b.tableNumber && a.createdAt == b.createdAt;
}

bool isDone(const Order& order) {
  return order.status == QLatin1String("COMPLETED") || order.status == QLatin1String("CANCELLED");
}

QStringList kitchenOptionNames(const OrderItem& item) {
  QStringList names;
  for (const OrderItemOption& option : item.options) {
    const QString name = option.name.trimmed();
    if (!name.isEmpty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // QString::operator<: code-unit order
  return names;
}

KitchenPortion portionOf(const Order& order, const OrderItem& item) {
  KitchenPortion portion;
  portion.itemId = item.id;
  portion.orderNumber = order.orderNumber;
  if (!order.isRemote && order.tableNumber && !order.tableNumber->isEmpty()) portion.tableNumber = order.tableNumber;
  portion.isRemote = order.isRemote;
  portion.quantity = item.quantity;
  portion.status = item.status.toUpper();
  portion.orderCreatedAt = order.createdAt;
  return portion;
}

bool lineBefore(const KitchenDishLine& a, const KitchenDishLine& b) {
  const QDateTime left = a.oldestOrderTime();
  const QDateTime right = b.oldestOrderTime();
  if (left != right) return left < right;
  return a.key < b.key;
}

}  // namespace

qint64 KitchenDishLine::totalQuantity() const {
  return saturatingSum(portions, [](const KitchenPortion& portion) { return portion.quantity; });
}

qint64 KitchenBoard::itemsToMake() const {
  return saturatingSum(lines, [](const KitchenDishLine& line) { return line.totalQuantity(); });
}

KitchenBoard groupKitchenLines(const OrderList& orders) { return KitchenBoardBuilder().build(orders); }

KitchenBoardBuilder::Held KitchenBoardBuilder::heldFor(const Order& order) {
  Held held;
  held.order = order;
  if (isDone(order)) return held;
  if (order.status == QLatin1String("PENDING")) {
    held.waiting = std::any_of(order.items.begin(), order.items.end(), isToCook);
    return held;
  }
  const bool validTime = order.createdAt.isValid();
  const qint64 createdMs = validTime ? order.createdAt.toMSecsSinceEpoch() : 0;
  for (const OrderItem& item : order.items) {
    if (!isToCook(item)) continue;
    Piece piece;
    piece.name = item.name.trimmed();
    piece.options = kitchenOptionNames(item);
    piece.note = item.note.value_or(QString()).trimmed();
    piece.lineKey = piece.name + QChar(0) + piece.options.join(QChar(1)) + QChar(0) + piece.note;
    piece.portion = portionOf(order, item);
    piece.createdMs = createdMs;
    piece.validTime = validTime;
    held.pieces.push_back(std::move(piece));
  }
  return held;
}

bool KitchenBoardBuilder::follow(const OrderList& orders) {
  // A first list is grouped by the full walk, which is what a change is checked against.
  if (last_.isEmpty() || !repeats_.empty() || !repeatKeys_.isEmpty() ||
      lastSequence_.size() != std::size_t(last_.size())) {
    return false;
  }
  const OrderListChange change = changeBetween(last_, orders);
  const qsizetype changed = change.removed() + change.added();
  if (changed > std::max<qsizetype>(8, orders.size() / 8)) return false;
  // The orders that went, by id; an order that came with one of their ids takes its place.
  QHash<QString, Held*> gone;
  for (qsizetype i = change.first; i < change.lastEnd; ++i) gone.insert(last_.at(i).id, lastSequence_[std::size_t(i)]);
  QSet<QString> came;
  for (qsizetype i = change.first; i < change.nextEnd; ++i) {
    const QString& id = orders.at(i).id;
    // An id twice in the list, or one that an order left in place holds: the full walk deals
    // with repeats.
    if (came.contains(id) || (!gone.contains(id) && orders_.find(id) != orders_.end())) return false;
    came.insert(id);
  }

  QSet<QString> touched;
  const auto touch = [&touched](const Held& held) {
    for (const Piece& piece : held.pieces) touched.insert(piece.lineKey);
  };
  int waiting = board_.waitingOrderCount;
  std::vector<Held*> middle;
  middle.reserve(std::size_t(change.added()));
  for (qsizetype i = change.first; i < change.nextEnd; ++i) {
    const Order& order = orders.at(i);
    Held* held = gone.take(order.id);
    if (!held) {
      held = &orders_.emplace(order.id, heldFor(order)).first->second;
      touch(*held);
      index(*held, true);
    } else {
      waiting -= held->waiting ? 1 : 0;
      if (!sameForKitchen(held->order, order)) {
        Held fresh = heldFor(order);
        touchChanged(touched, held->pieces, fresh.pieces);
        index(*held, false);
        *held = std::move(fresh);
        index(*held, true);
      }
    }
    waiting += held->waiting ? 1 : 0;
    middle.push_back(held);
  }
  for (auto it = gone.constBegin(); it != gone.constEnd(); ++it) {
    waiting -= it.value()->waiting ? 1 : 0;
    touch(*it.value());
    index(*it.value(), false);
    orders_.erase(it.key());
  }
  // The orders after the change moved by what it added or removed: their places are set again
  // when a full walk needs them.
  lastSequence_.erase(lastSequence_.begin() + change.first, lastSequence_.begin() + change.lastEnd);
  lastSequence_.insert(lastSequence_.begin() + change.first, middle.begin(), middle.end());
  placesStale_ = placesStale_ || change.added() != change.removed();
  for (std::size_t i = std::size_t(change.first); i < std::size_t(change.nextEnd); ++i) lastSequence_[i]->place = i;
  if (!touched.isEmpty()) rebuildIndexedLines(touched);
  last_ = orders;
  board_.waitingOrderCount = waiting;
  return true;
}

void KitchenBoardBuilder::touchChanged(QSet<QString>& touched, const QList<Piece>& before, const QList<Piece>& after) {
  // Only the lines of the portions that came, went or changed: a line done leaves the order's
  // other lines alone, a payment all of them.
  const auto touchMissing = [&touched](const QList<Piece>& pieces, const QList<Piece>& in) {
    for (const Piece& piece : pieces) {
      if (!in.contains(piece)) touched.insert(piece.lineKey);
    }
  };
  touchMissing(before, after);
  touchMissing(after, before);
}

KitchenBoard KitchenBoardBuilder::build(const OrderList& orders) {
  ++builds_;
  if (follow(orders)) return board_;
  const quint64 build = builds_;
  if (placesStale_) {
    for (std::size_t i = 0; i < lastSequence_.size(); ++i) {
      if (lastSequence_[i]) lastSequence_[i]->place = i;
    }
    placesStale_ = false;
  }
  QSet<QString> touched;
  const auto touch = [&touched](const Held& held) {
    for (const Piece& piece : held.pieces) touched.insert(piece.lineKey);
  };
  // The orders in list order, each as held: the lines are rebuilt from them in this order.
  std::vector<const Held*> sequence;
  sequence.reserve(static_cast<std::size_t>(orders.size()));
  // Repeats of an id are never kept: their lines are rebuilt in this build and in the next.
  repeats_.clear();
  touched.unite(repeatKeys_);
  repeatKeys_.clear();
  int waiting = 0;
  // The list keeps its order from one build to the next, an order coming or going here and
  // there: the next order is looked for after the last one found before it is looked up by id.
  std::size_t expected = 0;
  std::vector<Held*> next;
  next.reserve(static_cast<std::size_t>(orders.size()));
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    Held* held = nullptr;
    Held* const atExpected =
        expected < lastSequence_.size() && lastSequence_[expected] && lastSequence_[expected]->seenInBuild != build
            ? lastSequence_[expected]
            : nullptr;
    // The very order of the last list where it was expected: the same, with nothing to compare.
    const bool same = atExpected && orders.sharesOrder(i, last_, static_cast<qsizetype>(expected));
    if (atExpected && (same || atExpected->order.id == order.id)) {
      held = atExpected;
    } else if (const auto found = orders_.find(order.id); found != orders_.end()) {
      held = &found->second;
    }
    if (held && held->seenInBuild == build) {
      const Held& repeat = repeats_.emplace_back(heldFor(order));
      touch(repeat);
      for (const Piece& piece : repeat.pieces) repeatKeys_.insert(piece.lineKey);
      waiting += repeat.waiting ? 1 : 0;
      sequence.push_back(&repeat);
      next.push_back(nullptr);
      continue;
    }
    if (!held) {
      held = &orders_.emplace(order.id, heldFor(order)).first->second;
      touch(*held);
      index(*held, true);
    } else {
      expected = held->place + 1;
      if (!same && !sameForKitchen(held->order, order)) {
        Held fresh = heldFor(order);
        touchChanged(touched, held->pieces, fresh.pieces);
        index(*held, false);
        *held = std::move(fresh);
        index(*held, true);
      }
    }
    held->seenInBuild = build;
    held->place = next.size();
    waiting += held->waiting ? 1 : 0;
    sequence.push_back(held);
    next.push_back(held);
  }
  for (auto it = orders_.begin(); it != orders_.end();) {
    if (it->second.seenInBuild == build) {
      ++it;
      continue;
    }
    touch(it->second);
    index(it->second, false);
    it = orders_.erase(it);
  }
  if (!touched.isEmpty()) {
    // A reload that changed a few orders reads only their lines; a first list, or one that
    // changed much of the board, is read in one walk.
    if (repeats_.empty() && touched.size() <= std::max<qsizetype>(8, lines_.size() / 8)) {
      rebuildIndexedLines(touched);
    } else {
      rebuildLines(touched, sequence);
    }
  }
  lastSequence_ = std::move(next);
  last_ = orders;
  board_.waitingOrderCount = waiting;
  return board_;
}

void KitchenBoardBuilder::index(const Held& held, bool add) {
  for (const Piece& piece : held.pieces) {
    if (add) {
      linesHeld_[piece.lineKey].insert(&held);
      continue;
    }
    const auto holders = linesHeld_.find(piece.lineKey);
    if (holders == linesHeld_.end()) continue;
    holders->remove(&held);
    if (holders->isEmpty()) linesHeld_.erase(holders);
  }
}

void KitchenBoardBuilder::rebuildIndexedLines(const QSet<QString>& touched) {
  // Only the orders in the touched lines are read: with no repeats, the order of the list
  // decides nothing the portions' own order does not.
  QHash<QString, std::vector<const Piece*>> pieces;
  for (const QString& key : touched) {
    std::vector<const Piece*>& found = pieces[key];
    const auto holders = linesHeld_.constFind(key);
    if (holders == linesHeld_.constEnd()) continue;
    for (const Held* holder : *holders) {
      for (const Piece& piece : holder->pieces) {
        if (piece.lineKey == key) found.push_back(&piece);
      }
    }
  }
  setLines(pieces);
}

void KitchenBoardBuilder::rebuildLines(const QSet<QString>& touched, const std::vector<const Held*>& sequence) {
  QHash<QString, std::vector<const Piece*>> pieces;
  for (const QString& key : touched) pieces.insert(key, {});
  for (const Held* held : sequence) {
    for (const Piece& piece : held->pieces) {
      const auto bucket = pieces.find(piece.lineKey);
      if (bucket != pieces.end()) bucket->push_back(&piece);
    }
  }
  setLines(pieces);
}

void KitchenBoardBuilder::setLines(QHash<QString, std::vector<const Piece*>>& pieces) {
  const auto before = [](const Piece* a, const Piece* b) {
    if (a->validTime != b->validTime) return !a->validTime;
    if (a->createdMs != b->createdMs) return a->createdMs < b->createdMs;
    if (a->portion.orderNumber != b->portion.orderNumber) return a->portion.orderNumber < b->portion.orderNumber;
    return a->portion.itemId < b->portion.itemId;
  };
  for (auto bucket = pieces.begin(); bucket != pieces.end(); ++bucket) {
    std::vector<const Piece*>& found = bucket.value();
    if (found.empty()) {
      lines_.remove(bucket.key());
      continue;
    }
    std::stable_sort(found.begin(), found.end(), before);
    const Piece& first = *found.front();
    KitchenDishLine line{bucket.key(), first.name, first.options, first.note, {}};
    line.portions.reserve(static_cast<qsizetype>(found.size()));
    for (const Piece* piece : found) line.portions.push_back(piece->portion);
    lines_.insert(bucket.key(), std::move(line));
  }
  board_.lines = lines_.values();
  std::sort(board_.lines.begin(), board_.lines.end(), lineBefore);
}

QList<KitchenDishLine> previewPendingLines(const OrderList& orders) {
  return KitchenBoardBuilder().buildPreview(orders);
}

QList<KitchenDishLine> KitchenBoardBuilder::buildPreview(const OrderList& orders) {
  OrderList waiting;
  for (qsizetype i = 0; i < orders.size(); ++i) {
    if (orders.at(i).status == QLatin1String("PENDING")) waiting.appendFrom(orders, i);
  }
  // Each waiting order is accepted once: one that is the very order of the last build keeps the
  // copy made of it then, so that the build finds the very orders it saw and reads none of them.
  const OrderListChange change = changeBetween(previewWaiting_, waiting);
  OrderList accepted;
  accepted.reserve(waiting.size());
  for (qsizetype i = 0; i < change.first; ++i) accepted.appendFrom(previewAccepted_, i);
  for (qsizetype i = change.first; i < change.nextEnd; ++i) {
    accepted.append(waiting.at(i).copyWith(QStringLiteral("PREPARING")));
  }
  for (qsizetype i = change.lastEnd; i < previewWaiting_.size(); ++i) accepted.appendFrom(previewAccepted_, i);
  previewWaiting_ = waiting;
  previewAccepted_ = accepted;
  return build(accepted).lines;
}

OrderList applyLocalItemStatuses(const OrderList& orders, const QHash<QString, QString>& statuses) {
  if (statuses.isEmpty()) return orders;
  OrderList result;
  result.reserve(orders.size());
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    const bool touched = std::any_of(order.items.begin(), order.items.end(),
                                     [&statuses](const OrderItem& item) { return statuses.contains(item.id); });
    if (!touched) {
      result.appendFrom(orders, i);
      continue;
    }
    QList<OrderItem> items;
    items.reserve(order.items.size());
    for (const OrderItem& item : order.items) {
      const auto mapped = statuses.constFind(item.id);
      items.push_back(mapped == statuses.constEnd() ? item : item.copyWith(*mapped));
    }
    result.append(order.copyWith(std::nullopt, std::nullopt, std::move(items)));
  }
  return result;
}

}  // namespace corvel
