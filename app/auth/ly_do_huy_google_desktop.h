#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Why the desktop Google sign-in ended without a code: the wait ran out; the user cancelled; Google
// refused.
enum class LyDoHuyGoogleDesktop { hetHan, nguoiDungHuy, tuChoi };

template <>
struct EnumText<LyDoHuyGoogleDesktop> {
  static constexpr std::string_view name = "LyDoHuyGoogleDesktop";
  static constexpr auto values = std::to_array<std::string_view>({"hetHan", "nguoiDungHuy", "tuChoi"});
  static constexpr LyDoHuyGoogleDesktop last = LyDoHuyGoogleDesktop::tuChoi;
};

}  // namespace corvel
