#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// One local biometric prompt: passed; cancelled or not passed; no biometrics on the device; any other
// error.
enum class KetQuaSinhTrac { thanhCong, huy, khongKhaDung, loi };

template <>
struct EnumText<KetQuaSinhTrac> {
  static constexpr std::string_view name = "KetQuaSinhTrac";
  static constexpr auto values = std::to_array<std::string_view>({"thanhCong", "huy", "khongKhaDung", "loi"});
  static constexpr KetQuaSinhTrac last = KetQuaSinhTrac::loi;
};

}  // namespace corvel
