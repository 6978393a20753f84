/*
 * Answers questions about a chat state without changing it. The session checks treat the first
 * list entry as the current one, so they rely on the list being newest first.
 */
#include "app/features/support/support_chat_state.h"

#include "app/core/errors/server_error.h"

namespace corvel {

std::optional<SupportSession> viewedSupportSession(const SupportChatState& state) {
  if (state.sessions.isEmpty()) return std::nullopt;
  if (state.viewedSessionId) {
    for (const SupportSession& session : state.sessions) {
      if (session.id == *state.viewedSessionId) return session;
    }
  }
  return state.sessions.first();
}

bool viewingPastSession(const SupportChatState& state) {
  return state.viewedSessionId && !state.sessions.isEmpty() && *state.viewedSessionId != state.sessions.first().id;
}

// The resolve time comes from the inbox, not from state.sessions, so without an inbox or a latest
// session the answer is false and the composer stays.
bool isClosedCurrent(const SupportChatState& state, const std::optional<SupportInbox>& inbox) {
  if (viewingPastSession(state) || state.newSessionPending) return false;
  return inbox && inbox->latestSession && inbox->latestSession->resolvedAt;
}

bool isNoIdentityError(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return errorCodeOf(error) == QStringLiteral("NO_IDENTITY");
  } catch (...) {
    return false;
  }
}

}  // namespace corvel
