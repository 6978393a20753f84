/*
 * Turns view metrics into an orientation set and reports it only when it differs from the last one
 * returned.
 */
#include "app/core/config/orientation_policy.h"

#include <algorithm>
#include <cmath>

namespace corvel {

std::optional<Qt::ScreenOrientations> allowedOrientations(QSizeF logicalSize) {
  const qreal shortestSide = std::min(logicalSize.width(), logicalSize.height());
  if (!(shortestSide > 0)) return std::nullopt;  // also NaN
  return shortestSide < allOrientationsFromShortestSide ? portraitOrientations : allOrientations;
}

std::optional<Qt::ScreenOrientations> OrientationPolicy::registerPolicy(std::optional<ViewMetrics> view) {
  if (registered_) return std::nullopt;
  // Set before applying, so a first call without a view still uses up the registration; a later
  // apply supplies the set.
  registered_ = true;
  return apply(view);
}

std::optional<Qt::ScreenOrientations> OrientationPolicy::apply(std::optional<ViewMetrics> view) {
  if (!view || !(view->devicePixelRatio > 0) || !std::isfinite(view->devicePixelRatio)) return std::nullopt;
  // For example, 1080 x 2400 at ratio 3 is 360 x 800, and 360 is below 600, so portrait only.
  const QSizeF logical = QSizeF(view->physicalSize) / view->devicePixelRatio;
  const std::optional<Qt::ScreenOrientations> allowed = allowedOrientations(logical);
  if (!allowed || allowed == lastApplied_) return std::nullopt;
  lastApplied_ = allowed;
  return allowed;
}

}  // namespace corvel
