#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// What the desk socket does after it closed: refresh the token, then reconnect; stop for good;
// reconnect after the back-off.
// The order is fixed: the program relies on the values' positions.
enum class ViecSauKhiDong { lamMoiToken, dungHan, noiLai };

template <>
struct EnumText<ViecSauKhiDong> {
  static constexpr std::string_view name = "ViecSauKhiDong";
  static constexpr auto values = std::to_array<std::string_view>({"lamMoiToken", "dungHan", "noiLai"});
  static constexpr ViecSauKhiDong last = ViecSauKhiDong::noiLai;
};

}  // namespace corvel
