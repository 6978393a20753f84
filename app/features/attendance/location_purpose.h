#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Why the location is asked for.
enum class LocationPurpose { clockIn };

template <>
struct EnumText<LocationPurpose> {
  static constexpr std::string_view name = "LocationPurpose";
  static constexpr auto values = std::to_array<std::string_view>({"clockIn"});
  static constexpr LocationPurpose last = LocationPurpose::clockIn;
};

}  // namespace corvel
