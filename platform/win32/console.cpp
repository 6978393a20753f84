/*
 * The parent's console is tried first; a new one is opened only when that attach fails and a
 * debugger is present.
 */
#include "platform/win32/console.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

namespace corvel::platform::win32 {

void AttachConsoleForDebugger() {
  // AllocConsole fails when the process already has a console; the streams then stay as they are.
  if (!AllocConsole()) return;
  FILE* reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  // Let the C++ streams follow the reopened C streams.
  std::ios::sync_with_stdio();
}

void attachConsoleAtStart() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachConsoleForDebugger();
}

}  // namespace corvel::platform::win32
