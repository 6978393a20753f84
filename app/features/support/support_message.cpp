/*
 * Builds one message from a JSON value, reducing its side and kind to two flags.
 */
#include "app/features/support/support_message.h"

#include "app/core/json/json_reader.h"

namespace corvel {

SupportMessage SupportMessage::fromJson(const nlohmann::json& json, const QDateTime& now) {
  const JsonReader in(json, QStringLiteral("SupportMessage"));
  SupportMessage message;
  message.id = in.text("id");
  message.sessionId = in.text("session_id");
  // The match is exact: any other side counts as the staff member's own, and any other kind as a
  // chat line.
  message.fromPlatform = in.text("side") == QLatin1String("PLATFORM");
  message.isNotice = in.text("kind") == QLatin1String("NOTICE");
  message.senderName = in.text("sender_name");
  message.body = in.text("body");
  message.createdAt = in.tolerantDateTime("created_at").value_or(now);
  return message;
}

}  // namespace corvel
