#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// What the table session sheet ended with.
// The order is fixed: the program relies on the values' positions.
enum class SessionSheetAction { pay, order, close };

template <>
struct EnumText<SessionSheetAction> {
  static constexpr std::string_view name = "SessionSheetAction";
  static constexpr auto values = std::to_array<std::string_view>({"pay", "order", "close"});
  static constexpr SessionSheetAction last = SessionSheetAction::close;
};

}  // namespace corvel
