#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// How an exchange of the refresh token ended: new tokens; the server rejected the refresh token
// (the session is over); or a failure that may pass (network, time-out, server error, unreadable store).
// The order is fixed: the program relies on the values' positions.
enum class RefreshResult { success, invalidToken, transient };

template <>
struct EnumText<RefreshResult> {
  static constexpr std::string_view name = "RefreshResult";
  static constexpr auto values = std::to_array<std::string_view>({"success", "invalidToken", "transient"});
  static constexpr RefreshResult last = RefreshResult::transient;
};

}  // namespace corvel
