#pragma once

#include "app/core/enums/enum_text.h"

namespace corvel {

// Why a clock-in carries no coordinates; none when a position was obtained.
// The order is fixed: the program relies on the values' positions.
enum class LocationFailure {
  none,
  serviceOff,
  denied,
  declinedDisclosure,
  deniedForever,
  notConfigured,
  timeout,
  error,
};

template <>
struct EnumText<LocationFailure> {
  static constexpr std::string_view name = "LocationFailure";
  static constexpr auto values = std::to_array<std::string_view>(
      {"none", "serviceOff", "denied", "declinedDisclosure", "deniedForever", "notConfigured", "timeout", "error"});
  static constexpr LocationFailure last = LocationFailure::error;
};

}  // namespace corvel
