/*
 * Defines the ways to collect a payment and their text names, which are listed in the order of the
 * enumerators.
 */
#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// How a payment is collected.
enum class PayMethod { cash, transfer };

template <>
struct EnumText<PayMethod> {
  static constexpr std::string_view name = "PayMethod";
  static constexpr auto values = std::to_array<std::string_view>({"cash", "transfer"});
  static constexpr PayMethod last = PayMethod::transfer;
};

}  // namespace corvel
