#include "app/features/orders/order_places.h"

#include <algorithm>

namespace corvel {
namespace {

// Removed marks kept before the list is indexed anew: finding a place reads them in a binary
// search, indexing reads every order.
constexpr std::size_t removedMarksKept = 64;

}  // namespace

void OrderPlaces::follow(const OrderList& orders) {
  followed_ = orders;
  indexed_ = true;
  marks_.clear();
  marks_.reserve(orders.size());
  shift_ = 0;
  removedMarks_.clear();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const QString& id = orders.at(i).id;
    if (!marks_.contains(id)) marks_.insert(id, i);
  }
}

std::optional<qsizetype> OrderPlaces::find(const OrderList& orders, const QString& id) {
  if (!indexed_ || !orders.isSharedWith(followed_) || removedMarks_.size() > removedMarksKept) follow(orders);
  const auto found = marks_.constFind(id);
  if (found == marks_.constEnd()) return std::nullopt;
  const qsizetype mark = *found;
  const auto below = std::lower_bound(removedMarks_.cbegin(), removedMarks_.cend(), mark) - removedMarks_.cbegin();
  return mark + shift_ - below;
}

bool OrderPlaces::follows(const OrderList& orders, qsizetype sizeBefore) {
  // A change of another list than the one followed: the next find indexes anew.
  if (!indexed_ || followed_.size() != sizeBefore) {
    indexed_ = false;
    followed_ = OrderList{};
    return false;
  }
  followed_ = orders;
  return true;
}

void OrderPlaces::replaced(const OrderList& orders) { follows(orders, orders.size()); }

void OrderPlaces::removed(const OrderList& orders, const QString& id) {
  if (!follows(orders, orders.size() + 1)) return;
  const auto found = marks_.constFind(id);
  if (found == marks_.constEnd()) return;
  const qsizetype mark = *found;
  marks_.erase(found);
  removedMarks_.insert(std::lower_bound(removedMarks_.begin(), removedMarks_.end(), mark), mark);
}

void OrderPlaces::carried(const OrderList& from, const OrderList& to) {
  if (indexed_ && from.isSharedWith(followed_) && from.size() == to.size()) {
    followed_ = to;
    return;
  }
  indexed_ = false;
  followed_ = OrderList{};
}

void OrderPlaces::prepended(const OrderList& orders) {
  if (!follows(orders, orders.size() - 1)) return;
  ++shift_;
  // Below every other mark, so below every removed one as well.
  marks_.insert(orders.at(0).id, -shift_);
}

}  // namespace corvel
