/*
 * Maps the "type" text of a socket frame to an event.
 */
#include "app/features/support/support_event.h"

#include "app/core/json/lenient_json_reader.h"

#include <nlohmann/json.hpp>

namespace corvel {

std::optional<SupportEvent> parseSupportEvent(const QString& text) {
  const nlohmann::json frame = parseJsonOrNull(text);
  const std::optional<QString> name = LenientJsonReader(frame).text("type");
  if (!name) return std::nullopt;
  // The names are compared exactly, case included. An unknown type ends in none rather than an
  // error, so the caller can skip such frames.
  if (*name == QLatin1String("support.message")) return SupportEvent::message;
  if (*name == QLatin1String("support.resolved")) return SupportEvent::resolved;
  if (*name == QLatin1String("support.reopened")) return SupportEvent::reopened;
  return std::nullopt;
}

}  // namespace corvel
