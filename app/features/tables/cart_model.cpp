/*
 * Edits the list of cart lines and computes its totals on demand. Lines are matched by
 * cartLineKey, so the same dish with other options or another note is a separate line. Each edit
 * that finds its target removes lines below 1 where needed and emits changed last, so listeners
 * see the finished list.
 */
#include "app/features/tables/cart_model.h"

#include <algorithm>

namespace corvel {

void CartModel::addCartLine(CartLine line) {
  if (line.quantity < 1) return;
  const QString key = line.cartLineKey();
  const auto same =
      std::find_if(lines_.begin(), lines_.end(), [&key](const CartLine& held) { return held.cartLineKey() == key; });
  if (same == lines_.end()) {
    lines_.push_back(std::move(line));
  } else {
    same->quantity += line.quantity;
  }
  Q_EMIT changed();
}

void CartModel::setLineQuantity(const CartLine& line, int quantity) {
  const QString key = line.cartLineKey();
  const auto held = std::find_if(lines_.begin(), lines_.end(),
                                 [&key](const CartLine& candidate) { return candidate.cartLineKey() == key; });
  if (held == lines_.end()) return;
  held->quantity = quantity;
  dropEmptyLines();
  Q_EMIT changed();
}

void CartModel::setDishQuantity(const Dish& dish, int quantity) {
  CartLine* only = nullptr;
  for (CartLine& line : lines_) {
    if (line.item.id != dish.id) continue;
    // With two lines of the dish it is unclear which one is meant, so neither is touched.
    if (only) return;
    only = &line;
  }
  if (!only) return;
  only->quantity = quantity;
  // The pointer `only` may dangle after this, because removing lines moves or destroys elements.
  dropEmptyLines();
  Q_EMIT changed();
}

int CartModel::cartQuantityOf(const Dish& dish) const {
  const CartLine* only = nullptr;
  for (const CartLine& line : lines_) {
    if (line.item.id != dish.id) continue;
    if (only) return 0;
    only = &line;
  }
  return only ? only->quantity : 0;
}

int CartModel::cartItemCount() const {
  int count = 0;
  for (const CartLine& line : lines_) count += line.quantity;
  return count;
}

qint64 CartModel::cartTotal() const {
  qint64 total = 0;
  for (const CartLine& line : lines_) total += line.lineTotal();
  return total;
}

void CartModel::dropEmptyLines() {
  lines_.removeIf([](const CartLine& line) { return line.quantity < 1; });
}

}  // namespace corvel
