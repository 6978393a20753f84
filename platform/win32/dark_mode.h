#pragma once

#include <windows.h>

#include <optional>

namespace corvel::platform::win32 {

// The DWM window attribute that turns a title bar dark (immersive dark mode); older SDK headers do not
// name it.
inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Whether title bars should be dark: the user's "AppsUseLightTheme" setting is 0. None when the
// setting is missing or cannot be read as a DWORD.
std::optional<bool> darkModeFromSettings();

// Gives the window's title bar the user's app mode; leaves it at the system default when the setting
// cannot be read. Called when a window is created and on every WM_DWMCOLORIZATIONCOLORCHANGED.
void ApplyDarkModeFromSettings(HWND window);

}  // namespace corvel::platform::win32
