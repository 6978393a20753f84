#pragma once

#include <windows.h>

#include <functional>

namespace corvel::platform::win32 {

// The beacon's window class and title; a second start finds the running instance by both.
inline constexpr wchar_t kInstanceBeaconClass[] = L"CorvelStaff.InstanceBeacon";
inline constexpr wchar_t kInstanceBeaconTitle[] = L"Corvel Staff";
// Posted to the beacon by a second start that wants the main window brought forward.
inline constexpr UINT kActivateRequestMessage = WM_APP + 1;

// A hidden top-level window of the running instance, never shown. A second start finds it with
// FindWindowW (which does not see message-only windows), so finding the instance does not depend on
// the class names of the toolkit's own windows. Being top-level it also hears the colourisation
// broadcast. Lives on the thread that creates it, whose message loop dispatches its messages.
class InstanceBeacon {
 public:
  InstanceBeacon();
  ~InstanceBeacon();
  InstanceBeacon(const InstanceBeacon&) = delete;
  InstanceBeacon& operator=(const InstanceBeacon&) = delete;

  // Null when the window could not be created; the instance then cannot be found by a second start.
  HWND window() const { return window_; }

  std::function<void()> onActivateRequested;    // a second start asks for the main window
  std::function<void()> onColorizationChanged;  // WM_DWMCOLORIZATIONCOLORCHANGED

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

}  // namespace corvel::platform::win32
