#pragma once

#include <stdexcept>
#include <string>

namespace corvel::platform::win32 {

// A failed Win32 call, with the error code Windows gave for it.
class Win32Error : public std::runtime_error {
 public:
  Win32Error(const std::string& operation, unsigned long code);
  unsigned long code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

}  // namespace corvel::platform::win32
