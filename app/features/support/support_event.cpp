#include "app/features/support/support_event.h"

#include <nlohmann/json.hpp>

namespace corvel {

std::optional<SupportEvent> parseSupportEvent(const QString& text) {
  const nlohmann::json frame = nlohmann::json::parse(text.toStdString(), nullptr, false);
  if (frame.is_discarded() || !frame.is_object()) return std::nullopt;
  const auto type = frame.find("type");
  if (type == frame.end() || !type->is_string()) return std::nullopt;
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "support.message") return SupportEvent::message;
  if (name == "support.resolved") return SupportEvent::resolved;
  if (name == "support.reopened") return SupportEvent::reopened;
  return std::nullopt;
}

}  // namespace corvel
