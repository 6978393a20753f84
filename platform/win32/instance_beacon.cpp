/*
 * Creates a hidden window and turns two of its messages into calls of the owner's callbacks. The
 * constructor passes this to CreateWindowExW, the procedure stores it in the window's user data at
 * WM_NCCREATE, and later messages find the object there.
 */
#include "platform/win32/instance_beacon.h"

namespace corvel::platform::win32 {

namespace {

HINSTANCE thisModule() {
  HMODULE module = nullptr;
  // Looks the module up by an address inside it, which also works in a DLL. The reference count is
  // left unchanged, so there is no handle to release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

}  // namespace

InstanceBeacon::InstanceBeacon() {
  const HINSTANCE module = thisModule();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &InstanceBeacon::procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kInstanceBeaconClass;
  // Fails harmlessly when an earlier beacon of this process registered the class already.
  RegisterClassExW(&windowClass);
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kInstanceBeaconClass, kInstanceBeaconTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, module, this);
}

InstanceBeacon::~InstanceBeacon() {
  if (!window_) return;
  // DestroyWindow sends more messages to the procedure; with the pointer cleared they go to
  // DefWindowProcW and not to an object under destruction.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

LRESULT CALLBACK InstanceBeacon::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Still null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO.
  auto* beacon = reinterpret_cast<InstanceBeacon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (beacon) {
    if (message == kActivateRequestMessage) {
      if (beacon->onActivateRequested) beacon->onActivateRequested();
      return 0;
    }
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
      if (beacon->onColorizationChanged) beacon->onColorizationChanged();
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace corvel::platform::win32
