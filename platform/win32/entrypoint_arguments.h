#pragma once

#include <string>
#include <vector>

namespace corvel::platform::win32 {

// The most UTF-16 units of one argument that are passed on; longer text is cut there.
inline constexpr int kMaxArgumentUnits = 0x7fff;

// UTF-16 to UTF-8, rejecting invalid input. Null, empty or invalid input (an unpaired surrogate) gives
// "". Input longer than kMaxArgumentUnits is cut to that length, or one unit shorter when the cut would
// fall inside a surrogate pair.
std::string Utf16ToUtf8(const wchar_t* utf16);

// The arguments of a command line after the program path, each converted by Utf16ToUtf8 (an argument
// that does not convert stays in its place as ""). Empty when the line cannot be split.
std::vector<std::string> entrypointArgumentsOf(const wchar_t* commandLine);

// The arguments of this process's command line (GetCommandLineW).
std::vector<std::string> CollectEntrypointArguments();

}  // namespace corvel::platform::win32
