#pragma once
// The order of the menu's categories: as shown, after a drag, and the place of a new one.

#include "app/features/menu/menu_category.h"

#include <QList>

namespace corvel {

// A copy sorted by sortOrder, ascending (equal sort orders in no set order).
QList<MenuCategory> categoriesBySortOrder(QList<MenuCategory> categories);
// The sort order of a category added after these: the largest plus 1, or 1 for none.
qint64 nextCategorySortOrder(const QList<MenuCategory>& categories);
// The list with the category at `from` taken out and put back at `to` (0-based, into the list
// without it); the same list when either is out of range.
QList<MenuCategory> categoriesMoved(QList<MenuCategory> categories, int from, int to);
// The categories of `ordered` whose sortOrder differs from their 1-based position, with that
// position as their new sortOrder, from the top.
QList<MenuCategory> categoriesToRenumber(const QList<MenuCategory>& ordered);

}  // namespace corvel
