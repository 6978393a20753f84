/*
 * Classes a window as mobile, tablet or desktop by its width and derives layout choices from that
 * class. The view-based helpers measure the top-level window, so widgets in the same window agree
 * on the answer.
 */
#include "app/ui/form_factor.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace corvel {

// NaN fails both comparisons and ends up as mobile.
FormFactor formFactorForWidth(double width) {
  if (width >= desktopBreakpoint) return FormFactor::desktop;
  if (width >= tabletBreakpoint) return FormFactor::tablet;
  return FormFactor::mobile;
}

double screenWidth(const QWidget* view) {
  if (!view) return 0;
  return view->window()->width();
}

FormFactor formFactorOf(const QWidget* view) { return formFactorForWidth(screenWidth(view)); }
bool isDesktop(const QWidget* view) { return formFactorOf(view) == FormFactor::desktop; }
bool isMobile(const QWidget* view) { return formFactorOf(view) == FormFactor::mobile; }
bool isWide(const QWidget* view) { return screenWidth(view) >= tabletBreakpoint; }

int bottomBarInset(const QWidget* view) {
  Q_UNUSED(view);
  // Desktop windows have no system inset at the bottom.
  return bottomBarClearance;
}

int gridColumnsForWidth(FormFactor formFactor, double innerWidth, double minTileWidth) {
  // The tablet value is wrapped explicitly because T cannot be deduced for std::optional<T> from a
  // plain int.
  const int byFormFactor = pickByFormFactor(formFactor, 3, 1, std::optional<int>(2));
  if (byFormFactor < 3) return byFormFactor;
  // The negated test also catches a NaN tile width, which "<= 0" would let through.
  if (!(minTileWidth > 0) || !std::isfinite(innerWidth)) return 3;
  const double columns = std::floor(innerWidth / minTileWidth);
  // With 340 px tiles, 1500 gives 4.41 and so 4 columns, while 2400 gives 7 and is held at 6.
  // Clamping before the cast keeps huge quotients within int range.
  return static_cast<int>(std::clamp(columns, 3.0, 6.0));
}

int gridColumnsForWidth(const QWidget* view, double innerWidth, double minTileWidth) {
  return gridColumnsForWidth(formFactorOf(view), innerWidth, minTileWidth);
}

}  // namespace corvel
