#pragma once

#include "app/core/enums/enum_text.h"

#include <QString>
#include <optional>

namespace corvel {

// What the support socket reported.
enum class SupportEvent { message, resolved, reopened };

template <>
struct EnumText<SupportEvent> {
  static constexpr std::string_view name = "SupportEvent";
  static constexpr auto values = std::to_array<std::string_view>({"message", "resolved", "reopened"});
  static constexpr SupportEvent last = SupportEvent::reopened;
};

// The event of a support socket frame: its "type" "support.message", "support.resolved" or
// "support.reopened"; none for any other type, a frame that is no JSON object or no JSON at all.
std::optional<SupportEvent> parseSupportEvent(const QString& text);

}  // namespace corvel
