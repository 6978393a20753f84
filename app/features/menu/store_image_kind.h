#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The kind of a store image; its value name is the last segment of the upload path.
enum class StoreImageKind { menu };

template <>
struct EnumText<StoreImageKind> {
  static constexpr std::string_view name = "StoreImageKind";
  static constexpr auto values = std::to_array<std::string_view>({"menu"});
  static constexpr StoreImageKind last = StoreImageKind::menu;
};

}  // namespace corvel
