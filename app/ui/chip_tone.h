#pragma once
// The tones of chips and badges: a base colour, a text colour and the tint they fill with.

#include "app/core/enums/enum_text.h"

#include <QColor>

namespace corvel {

// The tones of chips, badges and tinted surfaces.
// The order is fixed: the program relies on the values' positions.
enum class ChipTone { primary, success, warning, destructive, neutral, info };

template <>
struct EnumText<ChipTone> {
  static constexpr std::string_view name = "ChipTone";
  static constexpr auto values =
      std::to_array<std::string_view>({"primary", "success", "warning", "destructive", "neutral", "info"});
  static constexpr ChipTone last = ChipTone::info;
};

QColor toneBaseColor(ChipTone tone);
QColor toneTextColor(ChipTone tone);
// The base colour at 12% over white, as an opaque colour (about #E1EFF0 for `primary`).
QColor toneTint(ChipTone tone);

}  // namespace corvel
