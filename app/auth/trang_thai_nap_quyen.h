#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The load state of the permission set: not loaded yet; loading; loaded; the load failed.
enum class TrangThaiNapQuyen { chuaNap, dangNap, xong, thatBai };

template <>
struct EnumText<TrangThaiNapQuyen> {
  static constexpr std::string_view name = "TrangThaiNapQuyen";
  static constexpr auto values = std::to_array<std::string_view>({"chuaNap", "dangNap", "xong", "thatBai"});
  static constexpr TrangThaiNapQuyen last = TrangThaiNapQuyen::thatBai;
};

}  // namespace corvel
