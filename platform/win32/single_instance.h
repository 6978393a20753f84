#pragma once

#include <windows.h>

namespace corvel::platform::win32 {

inline constexpr wchar_t kSingleInstanceMutexName[] = L"Pemdax.CorvelStaff.SingleInstance";
inline constexpr wchar_t kHiddenArgument[] = L"--hidden";

// The named mutex that tells a second start from the first one. The first instance keeps it for as
// long as this object lives.
class InstanceMutex {
 public:
  explicit InstanceMutex(const wchar_t* name = kSingleInstanceMutexName);
  ~InstanceMutex();
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  // True when another process holds the name already. When no mutex could be created this start has
  // no single-instance protection and counts as the first.
  bool anotherInstanceRuns() const { return anotherInstanceRuns_; }

 private:
  HANDLE handle_ = nullptr;
  bool anotherInstanceRuns_ = false;
};

// The raw argument text of a command line: what follows the program name (quoted or not) and the
// blanks after it, as a GUI program's entry point receives it.
const wchar_t* argumentTextOf(const wchar_t* commandLine);

// True when the raw argument text holds "--hidden" anywhere, also inside a longer argument.
bool argumentTextMentionsHidden(const wchar_t* argumentText);

// What a second start does before it exits: unless its argument text mentions "--hidden", it finds the
// running instance's beacon, lets that process take the foreground and asks it to bring its main
// window forward. Nothing happens when no beacon is found (the first instance may still be starting).
void handOffToRunningInstance(const wchar_t* argumentText);

// The running instance's answer: restore the window when it is minimised, else show it; then bring it
// to the front.
void bringWindowForward(HWND window);

}  // namespace corvel::platform::win32
