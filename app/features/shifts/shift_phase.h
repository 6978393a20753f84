#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The phase of today's shift.
// The order is fixed: the program relies on the values' positions.
enum class ShiftPhase { upcoming, running, finished };

template <>
struct EnumText<ShiftPhase> {
  static constexpr std::string_view name = "ShiftPhase";
  static constexpr auto values = std::to_array<std::string_view>({"upcoming", "running", "finished"});
  static constexpr ShiftPhase last = ShiftPhase::finished;
};

}  // namespace corvel
