#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Which label table a status badge uses.
enum class StatusKind { order, payment };

template <>
struct EnumText<StatusKind> {
  static constexpr std::string_view name = "StatusKind";
  static constexpr auto values = std::to_array<std::string_view>({"order", "payment"});
  static constexpr StatusKind last = StatusKind::payment;
};

}  // namespace corvel
