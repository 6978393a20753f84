/*
 * Builds the transition values for the app's pages; the three animated kinds share one helper, so
 * each reverse duration is derived from its forward one.
 */
#include "app/router/page_kinds.h"

#include "app/ui/motion_duration.h"

namespace corvel {
namespace {

platform::PageTransition transition(platform::PageKind kind, std::chrono::milliseconds forward, QColor fill) {
  return platform::PageTransition{kind, forward, reverseDurationFor(forward), fill};
}

}  // namespace

// The default QColor is invalid, so this kind names no fill colour.
platform::PageTransition zoomPage() { return transition(platform::PageKind::zoomPage, zoomPageDuration, QColor()); }

platform::PageTransition fadeThroughPage() {
  return transition(platform::PageKind::fadeThroughPage, fadeThroughPageDuration, QColor::fromRgba(pageTransitionFill));
}

platform::PageTransition sharedAxisPage() {
  return transition(platform::PageKind::sharedAxisPage, sharedAxisPageDuration, QColor::fromRgba(pageTransitionFill));
}

// Built without the helper, so both durations are zero whatever reverseDurationFor would return.
platform::PageTransition splashPage() {
  return platform::PageTransition{platform::PageKind::splashPage, std::chrono::milliseconds{0},
                                  std::chrono::milliseconds{0}, QColor()};
}

}  // namespace corvel
