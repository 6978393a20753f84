#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Signing in with the stored biometric key: signed in; the stored key is no longer valid; no key
// stored; biometrics not available.
enum class KetQuaDangNhapSinhTrac { daVao, khoaHetHieuLuc, khongCoKhoa, khongKhaDung };

template <>
struct EnumText<KetQuaDangNhapSinhTrac> {
  static constexpr std::string_view name = "KetQuaDangNhapSinhTrac";
  static constexpr auto values =
      std::to_array<std::string_view>({"daVao", "khoaHetHieuLuc", "khongCoKhoa", "khongKhaDung"});
  static constexpr KetQuaDangNhapSinhTrac last = KetQuaDangNhapSinhTrac::khongKhaDung;
};

}  // namespace corvel
