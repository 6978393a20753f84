#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Turning biometric sign-in on: turned on; not verified; not available; storing the setting failed.
// The order is fixed: the program relies on the values' positions.
enum class KetQuaBatSinhTrac { daBat, chuaXacMinh, khongKhaDung, loiGhi };

template <>
struct EnumText<KetQuaBatSinhTrac> {
  static constexpr std::string_view name = "KetQuaBatSinhTrac";
  static constexpr auto values = std::to_array<std::string_view>({"daBat", "chuaXacMinh", "khongKhaDung", "loiGhi"});
  static constexpr KetQuaBatSinhTrac last = KetQuaBatSinhTrac::loiGhi;
};

}  // namespace corvel
