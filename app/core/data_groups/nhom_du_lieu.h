#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The data groups: the kinds of server data that a write can make stale, so that the providers
// holding them are reloaded.
// The order is fixed: the program relies on the values' positions.
enum class NhomDuLieu {
  ca,
  nghiPhep,
  viec,
  giaoHang,
  don,
  ban,
  kho,
  thucDon,
  yeuCau,
  hoSo,
  danhGia,
  luong,
  quan,
};

template <>
struct EnumText<NhomDuLieu> {
  static constexpr std::string_view name = "NhomDuLieu";
  static constexpr auto values =
      std::to_array<std::string_view>({"ca", "nghiPhep", "viec", "giaoHang", "don", "ban", "kho", "thucDon", "yeuCau",
                                       "hoSo", "danhGia", "luong", "quan"});
  static constexpr NhomDuLieu last = NhomDuLieu::quan;
};

}  // namespace corvel
