/*
 * Builds the exception's text from operation and code, as in "RegSetValueExW failed with Windows
 * error 5".
 */
#include "platform/win32/win32_error.h"

namespace corvel::platform::win32 {

Win32Error::Win32Error(const std::string& operation, unsigned long code)
    : std::runtime_error(operation + " failed with Windows error " + std::to_string(code)), code_(code) {}

}  // namespace corvel::platform::win32
