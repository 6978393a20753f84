#pragma once
// The support conversation as the app holds it: the inbox (kept for the session), the unread count
// that badges elsewhere show, and the support team's contact details.

#include "app/features/support/support_contact.h"
#include "app/features/support/support_inbox.h"
#include "app/features/support/support_repository.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>

namespace corvel {

// Reloads after a read, a send or a socket event go through the container's refresh, so the
// inbox (and the unread count) stays on screen until the new one lands.
[[nodiscard]] QCoro::Task<SupportInbox> loadSupportInbox(platform::Ref ref);
extern const platform::FutureProvider<SupportInbox> supportInboxProvider;

// Unread chat messages and announcements of the inbox the provider holds, also while it reloads;
// 0 without one (the first load running, or failed).
int supportUnreadCount(const platform::AsyncValue<SupportInbox>& inbox);
extern const platform::Provider<int> supportUnreadCountProvider;

// The contact details; a failed load gives the all-empty contact (and a debug line), never an
// error. Not kept beyond its watchers.
[[nodiscard]] QCoro::Task<SupportContact> loadSupportContact(platform::Ref ref);
extern const platform::FutureProvider<SupportContact> supportContactProvider;

std::shared_ptr<SupportRepository> buildSupportRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider;

}  // namespace corvel
