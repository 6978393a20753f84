#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The items of the tray menu, in menu order: open the window; quit. The value's name is the item's key.
// The order is fixed: the program relies on the values' positions.
enum class MucKhay { mo, thoat };

template <>
struct EnumText<MucKhay> {
  static constexpr std::string_view name = "MucKhay";
  static constexpr auto values = std::to_array<std::string_view>({"mo", "thoat"});
  static constexpr MucKhay last = MucKhay::thoat;
};

}  // namespace corvel
