/*
 * Reads the light-theme flag from the registry at each call and hands its inverse to DWM; nothing
 * is cached, so a later call picks up a changed setting.
 */
#include "platform/win32/dark_mode.h"

#include <dwmapi.h>

namespace corvel::platform::win32 {

std::optional<bool> darkModeFromSettings() {
  DWORD light = 0;
  DWORD size = sizeof light;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return light == 0;
}

void ApplyDarkModeFromSettings(HWND window) {
  const std::optional<bool> dark = darkModeFromSettings();
  if (!dark) return;
  // DWM expects a four-byte BOOL here, which a C++ bool is not.
  const BOOL value = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof value);
}

}  // namespace corvel::platform::win32
