#pragma once
// Points HKEY_CURRENT_USER of this process at a fresh key for the life of the object, so registry
// tests neither see nor change the real user settings. The key is deleted afterwards.

#include <windows.h>

#include <string>

namespace corvel::test::win32 {

class ScratchUserHive {
 public:
  // volatile_: a volatile key, under which no lasting key can be created (ERROR_CHILD_MUST_BE_VOLATILE).
  explicit ScratchUserHive(bool volatile_ = false)
      : path_(L"Software\\CorvelStaffTests\\" + std::to_wstring(GetCurrentProcessId())) {
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr,
                    volatile_ ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, key_);
  }
  ~ScratchUserHive() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  ScratchUserHive(const ScratchUserHive&) = delete;
  ScratchUserHive& operator=(const ScratchUserHive&) = delete;

  bool ready() const { return key_ != nullptr; }

  // Stores a value below the scratch root (subKey relative to it, created when missing).
  bool setValue(const wchar_t* subKey, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, subKey, name, type, data, size) == ERROR_SUCCESS;
  }
  bool setDword(const wchar_t* subKey, const wchar_t* name, DWORD value) {
    return setValue(subKey, name, REG_DWORD, &value, sizeof value);
  }

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
};

}  // namespace corvel::test::win32
