#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Whether someone is signed in, as the router sees it: not known yet (start-up); signed in; signed
// out; the stored session could not be restored.
enum class AuthStatus { unknown, authenticated, unauthenticated, khongKhoiPhucDuoc };

template <>
struct EnumText<AuthStatus> {
  static constexpr std::string_view name = "AuthStatus";
  static constexpr auto values =
      std::to_array<std::string_view>({"unknown", "authenticated", "unauthenticated", "khongKhoiPhucDuoc"});
  static constexpr AuthStatus last = AuthStatus::khongKhoiPhucDuoc;
};

}  // namespace corvel
