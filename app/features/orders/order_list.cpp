#include "app/features/orders/order_list.h"

namespace corvel {

OrderList::OrderList(const QList<Order>& orders) {
  orders_.reserve(orders.size());
  for (const Order& order : orders) orders_.append(std::make_shared<const Order>(order));
}

OrderList::OrderList(std::initializer_list<Order> orders) {
  orders_.reserve(static_cast<qsizetype>(orders.size()));
  for (const Order& order : orders) orders_.append(std::make_shared<const Order>(order));
}

void OrderList::append(Order order) { orders_.append(std::make_shared<const Order>(std::move(order))); }

void OrderList::prepend(Order order) { orders_.prepend(std::make_shared<const Order>(std::move(order))); }

void OrderList::replace(qsizetype i, Order order) { orders_[i] = std::make_shared<const Order>(std::move(order)); }

OrderListChange changeBetween(const OrderList& last, const OrderList& next) {
  const qsizetype shorter = std::min(last.size(), next.size());
  qsizetype first = 0;
  if (!last.isSharedWith(next)) {
    while (first < shorter && last.sharesOrder(first, next, first)) ++first;
  } else {
    first = shorter;
  }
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
