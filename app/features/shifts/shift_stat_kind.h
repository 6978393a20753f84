#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Which workload line the on-shift notification shows for the person's role.
// The order is fixed: the program relies on the values' positions.
enum class ShiftStatKind { none, orders, kitchen, payments };

template <>
struct EnumText<ShiftStatKind> {
  static constexpr std::string_view name = "ShiftStatKind";
  static constexpr auto values = std::to_array<std::string_view>({"none", "orders", "kitchen", "payments"});
  static constexpr ShiftStatKind last = ShiftStatKind::payments;
};

}  // namespace corvel
