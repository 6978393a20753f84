/*
 * Pure list functions that work on copies: sort for display, move one entry, then pick out the
 * entries whose stored position must be rewritten.
 */
#include "app/features/menu/category_order.h"

#include <algorithm>

namespace corvel {

// The sort is stable, so categories with equal sort orders keep their incoming order.
QList<MenuCategory> categoriesBySortOrder(QList<MenuCategory> categories) {
  std::stable_sort(categories.begin(), categories.end(),
                   [](const MenuCategory& a, const MenuCategory& b) { return a.sortOrder < b.sortOrder; });
  return categories;
}

qint64 nextCategorySortOrder(const QList<MenuCategory>& categories) {
  if (categories.isEmpty()) return 1;
  const auto last = std::max_element(categories.begin(), categories.end(),
                                     [](const MenuCategory& a, const MenuCategory& b) { return a.sortOrder < b.sortOrder; });
  // Gaps are not filled: sort orders 1 and 5 give 6.
  return last->sortOrder + 1;
}

QList<MenuCategory> categoriesMoved(QList<MenuCategory> categories, int from, int to) {
  const int count = static_cast<int>(categories.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return categories;
  categories.move(from, to);
  return categories;
}

QList<MenuCategory> categoriesToRenumber(const QList<MenuCategory>& ordered) {
  QList<MenuCategory> changed;
  for (int i = 0; i < ordered.size(); ++i) {
    // Entries already in place are left out: A1, C3, B2 yields only C with 2 and B with 3.
    if (ordered[i].sortOrder == i + 1) continue;
    MenuCategory moved = ordered[i];
    moved.sortOrder = i + 1;
    changed.append(moved);
  }
  return changed;
}

}  // namespace corvel
