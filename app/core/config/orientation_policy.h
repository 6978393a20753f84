#pragma once
// Which screen orientations the app allows: on a device whose shortest side is below 600 logical
// pixels (a phone) portrait only, upright or upside down; from 600 (tablets, desktops) all four.
// The desktop build never sends this anywhere; it is the rule a touch platform's binding applies.

#include <QSize>
#include <QSizeF>
#include <Qt>
#include <optional>

namespace corvel {

inline constexpr qreal allOrientationsFromShortestSide = 600.0;

inline constexpr Qt::ScreenOrientations portraitOrientations =
    Qt::PortraitOrientation | Qt::InvertedPortraitOrientation;
inline constexpr Qt::ScreenOrientations allOrientations = Qt::PortraitOrientation | Qt::InvertedPortraitOrientation |
                                                          Qt::LandscapeOrientation | Qt::InvertedLandscapeOrientation;

// The orientations allowed for a view of this logical size; none when its shortest side is 0 or less.
std::optional<Qt::ScreenOrientations> allowedOrientations(QSizeF logicalSize);

// The view the policy looks at: its size in physical pixels and its device pixel ratio.
struct ViewMetrics {
  QSize physicalSize;
  qreal devicePixelRatio = 1.0;
};

// The process's one policy. It remembers the set it last asked for and asks again only on a change.
class OrientationPolicy {
 public:
  // The first call registers the policy and applies it; later calls do nothing and return none.
  std::optional<Qt::ScreenOrientations> registerPolicy(std::optional<ViewMetrics> view);
  // At every change of the view's metrics: the set to send to the platform, or none when there is
  // no view, it has no size, or the set is the one sent last.
  std::optional<Qt::ScreenOrientations> apply(std::optional<ViewMetrics> view);

  bool registered() const { return registered_; }
  std::optional<Qt::ScreenOrientations> lastApplied() const { return lastApplied_; }

 private:
  bool registered_ = false;
  std::optional<Qt::ScreenOrientations> lastApplied_;
};

}  // namespace corvel
