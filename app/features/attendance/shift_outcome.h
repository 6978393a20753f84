#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The outcome of one attendance record and of one day; the rules weigh them in this order.
enum class ShiftOutcome { rejected, pending, open, accepted, normal };

template <>
struct EnumText<ShiftOutcome> {
  static constexpr std::string_view name = "ShiftOutcome";
  static constexpr auto values = std::to_array<std::string_view>({"rejected", "pending", "open", "accepted", "normal"});
  static constexpr ShiftOutcome last = ShiftOutcome::normal;
};

}  // namespace corvel
