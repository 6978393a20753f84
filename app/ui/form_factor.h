#pragma once
// Width breakpoints and the helpers that pick values by form factor. Every helper measures the
// width of the window that holds the view (its top-level widget), never the view's own width.

#include "app/core/enums/enum_text.h"

#include <optional>

class QWidget;

namespace corvel {

// The layout class of a window by its width: mobile below 600 logical pixels, tablet from 600,
// desktop from 1024.
// The order is fixed: the program relies on the values' positions.
enum class FormFactor { mobile, tablet, desktop };

template <>
struct EnumText<FormFactor> {
  static constexpr std::string_view name = "FormFactor";
  static constexpr auto values = std::to_array<std::string_view>({"mobile", "tablet", "desktop"});
  static constexpr FormFactor last = FormFactor::desktop;
};

inline constexpr double tabletBreakpoint = 600;
inline constexpr double desktopBreakpoint = 1024;
// What a scrolling page on mobile adds below its last item to clear the floating tab bar.
inline constexpr int bottomBarClearance = 78;

// desktop from 1024, tablet from 600, else mobile; a width that is not a number is mobile.
FormFactor formFactorForWidth(double width);

// The width of the view's window in logical pixels (0 without a view).
double screenWidth(const QWidget* view);
FormFactor formFactorOf(const QWidget* view);
bool isDesktop(const QWidget* view);
bool isMobile(const QWidget* view);
// Width at least 600.
bool isWide(const QWidget* view);

// The desktop value on desktop, the mobile value on mobile, and on tablet the tablet value when
// one is given, else the mobile value.
template <typename T>
T pickByFormFactor(FormFactor formFactor, T desktop, T mobile, std::optional<T> tablet = std::nullopt) {
  switch (formFactor) {
    case FormFactor::desktop: return desktop;
    case FormFactor::tablet: return tablet ? *tablet : mobile;
    case FormFactor::mobile: break;
  }
  return mobile;
}
template <typename T>
T pickByFormFactor(const QWidget* view, T desktop, T mobile, std::optional<T> tablet = std::nullopt) {
  return pickByFormFactor(formFactorOf(view), std::move(desktop), std::move(mobile), std::move(tablet));
}

// The system's bottom inset (none on the desktop) plus 78.
int bottomBarInset(const QWidget* view);

// The column count of a card grid: 1 on mobile, 2 on tablet, and on desktop the inner width over
// the minimum tile width, rounded down and held between 3 and 6.
inline constexpr double defaultMinTileWidth = 340;
int gridColumnsForWidth(FormFactor formFactor, double innerWidth, double minTileWidth = defaultMinTileWidth);
int gridColumnsForWidth(const QWidget* view, double innerWidth, double minTileWidth = defaultMinTileWidth);

}  // namespace corvel
