#pragma once

namespace corvel::platform::win32 {

// Opens a console of this process for debugging output and points standard output and standard error
// at it. Does nothing more when no console can be opened.
void AttachConsoleForDebugger();

// At start-up: writes go to the parent's console when there is one; otherwise, when a debugger is
// attached, to a console of our own.
void attachConsoleAtStart();

}  // namespace corvel::platform::win32
