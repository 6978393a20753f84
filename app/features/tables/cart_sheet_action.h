#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// What the cart review sheet ended with: add more dishes; send the cart.
enum class CartSheetAction { addMore, send };

template <>
struct EnumText<CartSheetAction> {
  static constexpr std::string_view name = "CartSheetAction";
  static constexpr auto values = std::to_array<std::string_view>({"addMore", "send"});
  static constexpr CartSheetAction last = CartSheetAction::send;
};

}  // namespace corvel
