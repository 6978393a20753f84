/*
 * Works out page paddings from width thresholds, tested from the widest down: 800 fails 1024,
 * passes 744 and gives 28.
 */
#include "app/features/menu/menu_layout.h"

#include "app/ui/form_factor.h"

namespace corvel {

int menuSidePadding(double width) {
  if (width >= 1024) return 32;
  if (width >= 744) return 28;
  return 16;
}

int menuSidePadding(const QWidget* view) { return menuSidePadding(screenWidth(view)); }

QMargins menuListPadding(const QWidget* view) {
  const int side = menuSidePadding(view);
  return {side, 0, side, bottomBarInset(view) + 16};
}

}  // namespace corvel
