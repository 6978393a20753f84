#pragma once

#include "app/core/enums/enum_text.h"
#include "app/core/net/auth_session.h"  // declares RefreshResult beside the interface that returns it

namespace corvel {

// The text form of RefreshResult. Its order is fixed: the program relies on the values' positions.

template <>
struct EnumText<RefreshResult> {
  static constexpr std::string_view name = "RefreshResult";
  static constexpr auto values = std::to_array<std::string_view>({"success", "invalidToken", "transient"});
  static constexpr RefreshResult last = RefreshResult::transient;
};

}  // namespace corvel
