#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The app-lock check at start: no need to ask; unlocked by the user; the user refused; drop the
// stored session.
enum class MoKhoa { khongCanHoi, daMo, tuChoi, boPhien };

template <>
struct EnumText<MoKhoa> {
  static constexpr std::string_view name = "MoKhoa";
  static constexpr auto values = std::to_array<std::string_view>({"khongCanHoi", "daMo", "tuChoi", "boPhien"});
  static constexpr MoKhoa last = MoKhoa::boPhien;
};

}  // namespace corvel
