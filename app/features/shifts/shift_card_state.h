#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The state a shift card shows for an assignment.
// The order is fixed: the program relies on the values' positions.
enum class ShiftCardState { working, scheduled, past };

template <>
struct EnumText<ShiftCardState> {
  static constexpr std::string_view name = "ShiftCardState";
  static constexpr auto values = std::to_array<std::string_view>({"working", "scheduled", "past"});
  static constexpr ShiftCardState last = ShiftCardState::past;
};

}  // namespace corvel
