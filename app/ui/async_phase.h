#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// What a view of an asynchronous value shows: first load; a reload after a failure; the failure;
// the data (also while it reloads).
// The order is fixed: the program relies on the values' positions.
enum class AsyncPhase { loading, retrying, failed, data };

template <>
struct EnumText<AsyncPhase> {
  static constexpr std::string_view name = "AsyncPhase";
  static constexpr auto values = std::to_array<std::string_view>({"loading", "retrying", "failed", "data"});
  static constexpr AsyncPhase last = AsyncPhase::data;
};

}  // namespace corvel
