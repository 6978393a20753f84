/*
 * Turns a wide command line into UTF-8 arguments: CommandLineToArgvW splits it, the program path
 * is skipped and Utf16ToUtf8 converts the others in order.
 */
#include "platform/win32/entrypoint_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace corvel::platform::win32 {

std::string Utf16ToUtf8(const wchar_t* utf16) {
  if (!utf16) return {};
  int length = static_cast<int>(wcsnlen(utf16, kMaxArgumentUnits));
  // No terminator within the limit, so utf16[length] is still part of the string.
  if (length == kMaxArgumentUnits && IS_HIGH_SURROGATE(utf16[length - 1]) && IS_LOW_SURROGATE(utf16[length])) --length;
  if (length == 0) return {};

  // The first call only measures. With an explicit length the size counts no terminator: "é" is
  // one unit in and two bytes out.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<size_t>(size), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, utf8.data(), size, nullptr, nullptr) != size)
    return {};
  return utf8;
}

std::vector<std::string> entrypointArgumentsOf(const wchar_t* commandLine) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(commandLine, &count);
  if (!argv) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf16ToUtf8(argv[i]));
  // The argument strings lie in the same block as the pointer array, so this one call frees them
  // all, once they have been converted.
  LocalFree(argv);
  return arguments;
}

std::vector<std::string> CollectEntrypointArguments() { return entrypointArgumentsOf(GetCommandLineW()); }

}  // namespace corvel::platform::win32
