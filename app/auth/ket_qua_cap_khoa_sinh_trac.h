#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Granting the biometric sign-in key for the account: granted; not granted yet; the account's role
// may not use it.
// The order is fixed: the program relies on the values' positions.
enum class KetQuaCapKhoaSinhTrac { daCap, chuaCap, vaiTroKhongDuoc };

template <>
struct EnumText<KetQuaCapKhoaSinhTrac> {
  static constexpr std::string_view name = "KetQuaCapKhoaSinhTrac";
  static constexpr auto values = std::to_array<std::string_view>({"daCap", "chuaCap", "vaiTroKhongDuoc"});
  static constexpr KetQuaCapKhoaSinhTrac last = KetQuaCapKhoaSinhTrac::vaiTroKhongDuoc;
};

}  // namespace corvel
