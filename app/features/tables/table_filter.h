#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// The filter of the tables board (the system's name, _TableFilter, is not a C++ identifier): every
// table; occupied tables; the others. It opens on all.
enum class TableFilter { all, busy, free };

template <>
struct EnumText<TableFilter> {
  static constexpr std::string_view name = "_TableFilter";
  static constexpr auto values = std::to_array<std::string_view>({"all", "busy", "free"});
  static constexpr TableFilter last = TableFilter::free;
};

}  // namespace corvel
