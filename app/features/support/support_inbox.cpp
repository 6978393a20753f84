/*
 * Builds the inbox from a JSON value, strict about its texts but lenient about the latest session.
 */
#include "app/features/support/support_inbox.h"

#include "app/core/json/json_reader.h"

namespace corvel {

SupportInbox SupportInbox::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("SupportInbox"));
  SupportInbox inbox;
  inbox.id = in.text("id");
  (void)in.optionalText("kind");
  inbox.assigneeName = in.text("assignee_name");
  inbox.awaitingSince = in.tolerantDateTime("awaiting_since");
  inbox.unreadChat = in.truncatedInteger("unread_chat");
  inbox.unreadNotice = in.truncatedInteger("unread_notice");
  // A "latest_session" of another kind is left out.
  if (const LenientJsonReader latest = in.lenient().at("latest_session"); latest.isObject()) {
    // Anything but an object, such as null, leaves latestSession unset, which isClosedCurrent()
    // takes as not closed.
    inbox.latestSession = SupportSession::fromJson(latest.value());
  }
  return inbox;
}

}  // namespace corvel
