/*
 * A named mutex shows whether an earlier start is still running, and a later start sends its
 * request to that instance's beacon window.
 */
#include "platform/win32/single_instance.h"

#include "platform/win32/instance_beacon.h"

#include <cwchar>

namespace corvel::platform::win32 {

InstanceMutex::InstanceMutex(const wchar_t* name) {
  // Created without taking ownership: the name's existence is the signal. Windows drops it with
  // the last handle, even after a crash.
  handle_ = CreateMutexW(nullptr, FALSE, name);
  // GetLastError must be read before another API call can overwrite it.
  anotherInstanceRuns_ = handle_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

InstanceMutex::~InstanceMutex() {
  if (handle_) CloseHandle(handle_);
}

// Returns a pointer into commandLine, not a copy: "C:\a b\x.exe" in quotes followed by --hidden
// gives the text from --hidden on.
const wchar_t* argumentTextOf(const wchar_t* commandLine) {
  if (!commandLine) return L"";
  const wchar_t* text = commandLine;
  if (*text == L'"') {
    ++text;
    while (*text && *text != L'"') ++text;
    if (*text == L'"') ++text;
  } else {
    while (*text > L' ') ++text;
  }
  while (*text && *text <= L' ') ++text;
  return text;
}

bool argumentTextMentionsHidden(const wchar_t* argumentText) {
  return argumentText && std::wcsstr(argumentText, kHiddenArgument);
}

void handOffToRunningInstance(const wchar_t* argumentText) {
  if (argumentTextMentionsHidden(argumentText)) return;
  const HWND beacon = FindWindowW(kInstanceBeaconClass, kInstanceBeaconTitle);
  if (!beacon) return;
  DWORD processId = 0;
  GetWindowThreadProcessId(beacon, &processId);
  // Windows lets a process that was not started by the user's last input take the foreground only
  // when the process that was (this one) allows it.
  if (processId) AllowSetForegroundWindow(processId);
  PostMessageW(beacon, kActivateRequestMessage, 0, 0);
}

void bringWindowForward(HWND window) {
  // SW_SHOW leaves a maximised window maximised, where SW_RESTORE would shrink it to its normal
  // size.
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
}

}  // namespace corvel::platform::win32
