/*
 * Builds lists whose orders sit behind shared pointers, and compares such lists. An order put in
 * by value is copied or moved once into an immutable shared object, with an unknown source unless
 * append is given one. changeBetween narrows two lists to the window where their pointers differ,
 * and equality of two such lists reads fields just for orders that are separate objects.
 */
#include "app/features/orders/order_list.h"

#include <QHashFunctions>

namespace corvel {
namespace {

// Two seeds of the text hash, for two independent hashes of one text.
constexpr std::size_t firstSeed = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t secondSeed = 0xC2B2AE3D27D4EB4FULL;

}  // namespace

OrderSource OrderSource::of(QByteArrayView text) {
  return {text.size(), qHashBits(text.data(), static_cast<std::size_t>(text.size()), firstSeed),
          qHashBits(text.data(), static_cast<std::size_t>(text.size()), secondSeed)};
}

OrderList::OrderList(const QList<Order>& orders) {
  orders_.reserve(orders.size());
  for (const Order& order : orders) orders_.append(Held{std::make_shared<const Order>(order), {}});
}

OrderList::OrderList(std::initializer_list<Order> orders) {
  orders_.reserve(static_cast<qsizetype>(orders.size()));
  for (const Order& order : orders) orders_.append(Held{std::make_shared<const Order>(order), {}});
}

void OrderList::append(Order order, OrderSource source) {
  orders_.append(Held{std::make_shared<const Order>(std::move(order)), source});
}

void OrderList::prepend(Order order) { orders_.prepend(Held{std::make_shared<const Order>(std::move(order)), {}}); }

void OrderList::replace(qsizetype i, Order order) { orders_[i] = Held{std::make_shared<const Order>(std::move(order)), {}}; }

OrderListChange changeBetween(const OrderList& last, const OrderList& next) {
  const qsizetype shorter = std::min(last.size(), next.size());
  qsizetype first = 0;
  // Lists sharing one storage skip the walk: first becomes the size, the tail stays 0 and the
  // change is empty.
  if (!last.isSharedWith(next)) {
    while (first < shorter && last.sharesOrder(first, next, first)) ++first;
  } else {
    first = shorter;
  }
  // The tail stops where the head ended, so no order is counted in both: from [A, A] to [A] first
  // is 1 and the tail 0, which gives {1, 2, 1}, one order removed and none added.
  qsizetype tail = 0;
  while (tail < shorter - first && last.sharesOrder(last.size() - 1 - tail, next, next.size() - 1 - tail)) ++tail;
  return {first, last.size() - tail, next.size() - tail};
}

bool operator==(const OrderList& a, const OrderList& b) {
  if (a.isSharedWith(b)) return true;
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (!a.sameOrder(i, b, i)) return false;
  }
  return true;
}

bool operator==(const OrderList& a, const QList<Order>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (!(a.at(i) == b.at(i))) return false;
  }
  return true;
}

}  // namespace corvel
