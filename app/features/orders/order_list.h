#pragma once
// A list of orders that shares each order by reference. Copying the list copies pointers, and two
// lists compare order by order by identity first: a store's event changes one order of thousands,
// and the new list keeps the others as the very orders of the old one, so that copying it and
// telling what changed cost a pointer per order instead of every field of every order.
//
// Orders are immutable once in a list; a change puts a new order in its place.
//
// An order read from a reply keeps a digest of the JSON text it was read from (OrderSource): the
// next reading of the list takes the held order for a text that is as before instead of reading it
// again. An order put in by other means, or changed since, has none.

#include "app/features/orders/order.h"

#include <QByteArrayView>
#include <QList>
#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace corvel {

// The length and two independent 64-bit hashes of an order's JSON text; unknown for an order that
// was not read from one.
struct OrderSource {
  qsizetype size = -1;
  std::size_t first = 0;
  std::size_t second = 0;

  static OrderSource of(QByteArrayView text);
  bool isKnown() const { return size >= 0; }
  friend bool operator==(const OrderSource&, const OrderSource&) = default;
};
inline std::size_t qHash(const OrderSource& source, std::size_t seed = 0) { return source.first ^ seed; }

class OrderList {
  using Shared = std::shared_ptr<const Order>;
  struct Held {
    Shared order;
    OrderSource source;
    friend bool operator==(const Held& a, const Held& b) { return a.order == b.order; }
  };

 public:
  using value_type = Order;
  using size_type = qsizetype;
  using difference_type = qsizetype;
  using reference = const Order&;
  using const_reference = const Order&;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Order;
    using difference_type = qsizetype;
    using pointer = const Order*;
    using reference = const Order&;

    const_iterator() = default;
    explicit const_iterator(QList<Held>::const_iterator at) : at_(at) {}

    reference operator*() const { return *at_->order; }
    pointer operator->() const { return at_->order.get(); }
    reference operator[](difference_type n) const { return *at_[n].order; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
      return (a.at_ - b.at_) <=> 0;
    }

   private:
    QList<Held>::const_iterator at_;
  };
  using iterator = const_iterator;

  OrderList() = default;
  // Each order copied once into the list.
  OrderList(const QList<Order>& orders);  // NOLINT(google-explicit-constructor): a list of values reads as one
  OrderList(std::initializer_list<Order> orders);

  qsizetype size() const { return orders_.size(); }
  bool isEmpty() const { return orders_.isEmpty(); }
  const Order& at(qsizetype i) const { return *orders_.at(i).order; }
  const Order& operator[](qsizetype i) const { return *orders_.at(i).order; }
  // The text the order at `i` was read from, when it was and is as read.
  const OrderSource& sourceAt(qsizetype i) const { return orders_.at(i).source; }
  const_iterator begin() const { return const_iterator(orders_.cbegin()); }
  const_iterator end() const { return const_iterator(orders_.cend()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  void reserve(qsizetype size) { orders_.reserve(size); }
  void append(Order order, OrderSource source = {});
  // Appends the order at `i` of `other`, shared, with its source.
  void appendFrom(const OrderList& other, qsizetype i) { orders_.append(other.orders_.at(i)); }
  // Appends the order at `i` of `other`, shared, as read from `source`.
  void appendFrom(const OrderList& other, qsizetype i, OrderSource source) {
    orders_.append(Held{other.orders_.at(i).order, source});
  }
  void prepend(Order order);
  void replace(qsizetype i, Order order);
  void removeAt(qsizetype i) { orders_.removeAt(i); }
  // Removes the orders `matches` holds for; the list is written only when one does.
  template <typename Matches>
  qsizetype removeIf(Matches matches) {
    const auto found = std::find_if(orders_.cbegin(), orders_.cend(), [&](const Held& o) { return matches(*o.order); });
    if (found == orders_.cend()) return 0;
    return orders_.removeIf([&](const Held& o) { return matches(*o.order); });
  }

  // Whether the two are one list, not only equal ones.
  bool isSharedWith(const OrderList& other) const { return orders_.isSharedWith(other.orders_); }
  // Whether the order at `i` is the very order at `j` of `other` (not only an equal one).
  bool sharesOrder(qsizetype i, const OrderList& other, qsizetype j) const {
    return orders_.at(i).order == other.orders_.at(j).order;
  }
  // Whether the order at `i` equals the one at `j` of `other`, its fields read only when the two
  // are not the very same order.
  bool sameOrder(qsizetype i, const OrderList& other, qsizetype j) const {
    return sharesOrder(i, other, j) || at(i) == other.at(j);
  }

  friend bool operator==(const OrderList& a, const OrderList& b);
  friend bool operator==(const OrderList& a, const QList<Order>& b);

 private:
  QList<Held> orders_;
};

// Where `next` differs from `last`: the orders before `first`, and as many orders at the end of
// each, are the very same orders in both; `[first, lastEnd)` of `last` gave way to
// `[first, nextEnd)` of `next`. Found by comparing pointers only, so an event's change is found
// in a walk of the lists without reading an order.
struct OrderListChange {
  qsizetype first = 0;
  qsizetype lastEnd = 0;
  qsizetype nextEnd = 0;

  qsizetype removed() const { return lastEnd - first; }
  qsizetype added() const { return nextEnd - first; }
  // Whether following the change reads more orders than half the list of `size` holds: a reload,
  // a first list.
  bool isMostOf(qsizetype size) const { return removed() + added() > size / 2; }
};
OrderListChange changeBetween(const OrderList& last, const OrderList& next);

// A sum over the orders of a list, carried from one list to the next: `share` gives one order's
// part, and only the orders of the change between the two lists are read (every order when the
// change is most of the list). Totals adds and subtracts parts with += and -=; share is a pure
// function of the order.
template <typename Totals>
class OrderTally {
 public:
  using Share = Totals (*)(const Order&);
  explicit OrderTally(Share share) : share_(share) {}

  const Totals& over(const OrderList& orders) {
    const OrderListChange change = changeBetween(last_, orders);
    if (change.isMostOf(orders.size())) {
      totals_ = Totals{};
      for (const Order& order : orders) totals_ += share_(order);
    } else {
      for (qsizetype i = change.first; i < change.lastEnd; ++i) totals_ -= share_(last_.at(i));
      for (qsizetype i = change.first; i < change.nextEnd; ++i) totals_ += share_(orders.at(i));
    }
    last_ = orders;
    return totals_;
  }

 private:
  Share share_;
  OrderList last_;
  Totals totals_{};
};

}  // namespace corvel
