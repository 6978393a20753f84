#pragma once

#include "app/core/enums/enum_text.h"
#include "app/core/l10n/app_localizations.h"

namespace corvel {

// Why the location is asked for.
enum class LocationPurpose { clockIn };

template <>
struct EnumText<LocationPurpose> {
  static constexpr std::string_view name = "LocationPurpose";
  static constexpr auto values = std::to_array<std::string_view>({"clockIn"});
  static constexpr LocationPurpose last = LocationPurpose::clockIn;
};

// The sentence that tells the staff member why the location is asked for.
TextPair locationPurposeText(LocationPurpose purpose);

}  // namespace corvel
