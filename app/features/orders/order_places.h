#pragma once
// Where each order of a list is, by its id, kept through the changes the live list goes through
// (an order replaced, removed, or a new one put first), so that an event finds its order without
// reading the others. The places follow one list; asked about another, they index it anew.

#include "app/features/orders/order_list.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace corvel {

class OrderPlaces {
 public:
  // The place of the order `id` in `orders` (the first, should it be listed twice), or none.
  std::optional<qsizetype> find(const OrderList& orders, const QString& id);

  // The places now follow `orders`: the list they followed with an order replaced by one of the
  // same id, with the order `id` (found by find) removed, or with a new order put first.
  void replaced(const OrderList& orders);
  void removed(const OrderList& orders, const QString& id);
  void prepended(const OrderList& orders);
  // The places now follow `to`, which lists the ids of `from` at the same places (a reload that
  // moved no order), when `from` is the list followed; the next find indexes anew otherwise.
  void carried(const OrderList& from, const OrderList& to);

 private:
  void follow(const OrderList& orders);
  // Follows `orders`, changed from a list of `sizeBefore` orders, when that is the list followed.
  bool follows(const OrderList& orders, qsizetype sizeBefore);

  OrderList followed_;
  bool indexed_ = false;
  // Each id's mark. A place is its mark plus shift_, less the removed marks below it: putting an
  // order first or taking one out then moves the others without a write for each. The list is
  // indexed anew once many marks were removed.
  QHash<QString, qsizetype> marks_;
  qsizetype shift_ = 0;
  std::vector<qsizetype> removedMarks_;  // sorted
};

}  // namespace corvel
