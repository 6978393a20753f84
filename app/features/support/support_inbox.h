#pragma once
// The staff member's one support conversation: its id (also the support socket's channel), the
// agent in charge, the unread counts and the newest session.

#include "app/features/support/support_session.h"

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct SupportInbox {
  QString id;
  QString assigneeName;                    // empty: nobody is in charge
  std::optional<QDateTime> awaitingSince;  // while a staff message waits for an answer
  qint64 unreadChat = 0;
  qint64 unreadNotice = 0;
  std::optional<SupportSession> latestSession;  // only when the reply holds an object

  qint64 unreadCount() const { return unreadChat + unreadNotice; }

  // The unread counts take any number, the fraction dropped; a text key holding another kind
  // (also "kind", which is not kept) fails with JsonFormatError.
  static SupportInbox fromJson(const nlohmann::json& json);
  friend bool operator==(const SupportInbox&, const SupportInbox&) = default;
};

}  // namespace corvel
