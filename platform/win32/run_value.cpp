#include "platform/win32/run_value.h"

#include "platform/win32/win32_error.h"

#include <windows.h>

#include <vector>

namespace corvel::platform::win32 {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run key, open for one operation; closed whatever the operation's outcome.
class RunKey {
 public:
  RunKey() {
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
    if (status != ERROR_SUCCESS) throw Win32Error("RegCreateKeyExW", static_cast<unsigned long>(status));
  }
  ~RunKey() { RegCloseKey(key_); }
  RunKey(const RunKey&) = delete;
  RunKey& operator=(const RunKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool isStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

std::optional<std::wstring> readRunValue(const std::wstring& name) {
  const RunKey key;
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<wchar_t> data;
  while (status == ERROR_SUCCESS && isStringType(type)) {
    // One unit more than asked for: room for an odd trailing byte and for a missing terminator.
    data.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (status != ERROR_MORE_DATA) break;
    status = ERROR_SUCCESS;  // the value grew in between: read it again at its new size
  }
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (status != ERROR_SUCCESS) throw Win32Error("RegQueryValueExW", static_cast<unsigned long>(status));
  if (!isStringType(type)) return std::nullopt;
  // A stored string need not end with a terminator: keep the text up to the first one, if any.
  std::wstring text(data.data(), size / sizeof(wchar_t));
  if (const size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return text;
}

void writeRunValue(const std::wstring& name, const std::wstring& text) {
  const RunKey key;
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LSTATUS status =
      RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  if (status != ERROR_SUCCESS) throw Win32Error("RegSetValueExW", static_cast<unsigned long>(status));
}

void deleteRunValue(const std::wstring& name) {
  const RunKey key;
  const LSTATUS status = RegDeleteValueW(key.get(), name.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
    throw Win32Error("RegDeleteValueW", static_cast<unsigned long>(status));
}

}  // namespace corvel::platform::win32
