#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The tones of chips, badges and tinted surfaces.
// The order is fixed: the program relies on the values' positions.
enum class ChipTone { primary, success, warning, destructive, neutral, info };

template <>
struct EnumText<ChipTone> {
  static constexpr std::string_view name = "ChipTone";
  static constexpr auto values = std::to_array<std::string_view>({
      "primary", "success", "warning", "destructive", "neutral", "info"});
  static constexpr ChipTone last = ChipTone::info;
};

}  // namespace corvel
