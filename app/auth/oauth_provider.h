#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The outside sign-in providers. The value's name is what the server is sent ("google", "apple").
// The order is fixed: the program relies on the values' positions.
enum class OAuthProvider { google, apple };

template <>
struct EnumText<OAuthProvider> {
  static constexpr std::string_view name = "OAuthProvider";
  static constexpr auto values = std::to_array<std::string_view>({"google", "apple"});
  static constexpr OAuthProvider last = OAuthProvider::apple;
};

}  // namespace corvel
