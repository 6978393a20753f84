#pragma once
// One line of the support conversation: a chat message of the staff member or of the support
// team, or an announcement of the team.

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct SupportMessage {
  QString id;
  QString sessionId;
  bool fromPlatform = false;  // written by the support team ("side" "PLATFORM")
  bool isNotice = false;      // an announcement ("kind" "NOTICE"), not a chat line
  QString senderName;
  QString body;
  QDateTime createdAt;

  // `now` stamps a message whose "created_at" is missing or does not parse. A text key holding
  // another kind fails with JsonFormatError.
  static SupportMessage fromJson(const nlohmann::json& json, const QDateTime& now);
  friend bool operator==(const SupportMessage&, const SupportMessage&) = default;
};

}  // namespace corvel
