#pragma once

#include <optional>
#include <string>

namespace corvel::platform::win32 {

// Values of the current user's "Software\Microsoft\Windows\CurrentVersion\Run" key, the programs
// Windows starts at sign-in. Each call opens the key with read and write access (creating it when
// missing), does its one step and closes the key again. A failure throws Win32Error with the code.

// The value's text; none when the value is missing or not of a string type.
std::optional<std::wstring> readRunValue(const std::wstring& name);

// Creates or replaces the value as a plain string (REG_SZ).
void writeRunValue(const std::wstring& name, const std::wstring& text);

// Deletes the value; a missing value is no error.
void deleteRunValue(const std::wstring& name);

}  // namespace corvel::platform::win32
