#pragma once
// What the support chat holds while it is open: the shown messages and sessions, which session is
// viewed, and the loads and the send under way.

#include "app/features/support/support_inbox.h"
#include "app/features/support/support_message.h"
#include "app/features/support/support_session.h"

#include <QList>
#include <QString>
#include <exception>
#include <optional>

namespace corvel {

struct SupportChatState {
  bool loading = true;       // a full load runs
  bool loadingOlder = false;
  bool sending = false;
  bool hasOlder = false;     // the list may go on with older messages
  // Set by "start a new session" until the new session's first message shows or another session
  // is picked.
  bool newSessionPending = false;
  std::optional<QString> closedSessionId;
  QList<SupportMessage> messages;  // the newest first
  QList<SupportSession> sessions;  // the newest first
  std::optional<QString> viewedSessionId;  // none: the current (newest) session
  // The failure of the last full load, or of a send refused with NO_IDENTITY.
  std::exception_ptr error;
};

// The session viewed: the one picked when the list holds it, else the newest; none without
// sessions.
std::optional<SupportSession> viewedSupportSession(const SupportChatState& state);
// Another session than the newest is picked.
bool viewingPastSession(const SupportChatState& state);
// The current session is closed and no new one was started: the composer gives way to the bar
// that starts one.
bool isClosedCurrent(const SupportChatState& state, const std::optional<SupportInbox>& inbox);

// The server refused for want of an identity profile: an HTTP error whose reply carries the code
// "NO_IDENTITY".
bool isNoIdentityError(const std::exception_ptr& failure);

}  // namespace corvel
