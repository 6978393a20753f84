#pragma once
// The app's page kinds: how each page of the route table comes in and leaves.

#include "app/ui/palette.h"
#include "platform/router/route.h"

#include <QColor>
#include <QRgb>
#include <chrono>

namespace corvel {

inline constexpr std::chrono::milliseconds zoomPageDuration{320};
inline constexpr std::chrono::milliseconds fadeThroughPageDuration{220};
inline constexpr std::chrono::milliseconds sharedAxisPageDuration{260};
// Painted behind both pages while a fade-through or shared-axis change runs.
inline constexpr QRgb pageTransitionFill = palette::background;

// Each with its reverse duration from reverseDurationFor.
platform::PageTransition zoomPage();
platform::PageTransition fadeThroughPage();
platform::PageTransition sharedAxisPage();
platform::PageTransition splashPage();

}  // namespace corvel
