#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// What the support socket reported.
enum class SupportEvent { message, resolved, reopened };

template <>
struct EnumText<SupportEvent> {
  static constexpr std::string_view name = "SupportEvent";
  static constexpr auto values = std::to_array<std::string_view>({"message", "resolved", "reopened"});
  static constexpr SupportEvent last = SupportEvent::reopened;
};

}  // namespace corvel
