/*
 * Builds a session from the fields of a JSON object.
 */
#include "app/features/support/support_session.h"

#include "app/core/json/json_reader.h"

namespace corvel {

SupportSession SupportSession::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SupportSession"));
  SupportSession session;
  session.id = in.text("id");
  session.seq = in.integer("seq");
  // When this yields no time the session counts as open, as isOpen looks at nothing else.
  session.resolvedAt = in.tolerantDateTime("resolved_at");
  session.resolvedByName = in.text("resolved_by_name");
  return session;
}

}  // namespace corvel
