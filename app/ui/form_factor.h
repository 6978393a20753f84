#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The layout class of a window by its width: mobile below 600 logical pixels, tablet from 600,
// desktop from 1024.
// The order is fixed: the program relies on the values' positions.
enum class FormFactor { mobile, tablet, desktop };

template <>
struct EnumText<FormFactor> {
  static constexpr std::string_view name = "FormFactor";
  static constexpr auto values = std::to_array<std::string_view>({"mobile", "tablet", "desktop"});
  static constexpr FormFactor last = FormFactor::desktop;
};

}  // namespace corvel
