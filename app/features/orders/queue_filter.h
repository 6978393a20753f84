#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The filter of the order queue screen (the system's name, _QueueFilter, is not a C++ identifier);
// it opens on all.
// The order is fixed: the program relies on the values' positions.
enum class QueueFilter { all, pending, preparing };

template <>
struct EnumText<QueueFilter> {
  static constexpr std::string_view name = "_QueueFilter";
  static constexpr auto values = std::to_array<std::string_view>({"all", "pending", "preparing"});
  static constexpr QueueFilter last = QueueFilter::preparing;
};

}  // namespace corvel
