/*
 * Wires the support data into providers: the inbox and the contact details load through a shared
 * repository, and the unread count is derived from the inbox. The loaders only read the
 * repository, so a rebuilt one serves the next load and does not start one itself.
 */
#include "app/features/support/support_providers.h"

#include "app/core/log/debug_log.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/core/startup/device_clock.h"
#include "app/features/support/support_repository.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <exception>

namespace corvel {
namespace {

// Watching, not reading, is what makes the count follow the inbox.
int buildSupportUnreadCount(platform::Ref ref) { return supportUnreadCount(ref.watch(supportInboxProvider)); }

}  // namespace

QCoro::Task<SupportInbox> loadSupportInbox(platform::Ref ref) {
  // The provider disposes itself when unwatched; this call keeps the inbox beyond its last
  // watcher.
  keepForSession(ref, supportInboxProvider);
  // The coroutine's own share keeps the repository alive until the reply is in.
  const std::shared_ptr<SupportRepository> repository = ref.read(supportRepositoryProvider);
  co_return co_await repository->fetchInbox();
}

const platform::FutureProvider<SupportInbox> supportInboxProvider{
    loadSupportInbox, {.name = QStringLiteral("supportInboxProvider"), .autoDispose = true}};

int supportUnreadCount(const platform::AsyncValue<SupportInbox>& inbox) {
  const SupportInbox* held = inbox.valueOrNull();
  return held ? static_cast<int>(held->unreadCount()) : 0;
}

const platform::Provider<int> supportUnreadCountProvider{
    buildSupportUnreadCount, {.name = QStringLiteral("supportUnreadCountProvider"), .autoDispose = true}};

QCoro::Task<SupportContact> loadSupportContact(platform::Ref ref) {
  const std::shared_ptr<SupportRepository> repository = ref.read(supportRepositoryProvider);
  std::exception_ptr failure;
  try {
    // Awaited inside the try, so that a failed request and an unreadable reply both end in the
    // handler.
    co_return co_await repository->fetchContact();
  } catch (...) {
    failure = std::current_exception();
  }
  debugLog("[support] ", QStringLiteral("tải liên hệ hỏng: ") + platform::describeError(failure));
  co_return SupportContact{};
}

const platform::FutureProvider<SupportContact> supportContactProvider{
    loadSupportContact, {.name = QStringLiteral("supportContactProvider"), .autoDispose = true}};

std::shared_ptr<SupportRepository> buildSupportRepository(platform::Ref ref) {
  // Watching the client builds a new repository when the client changes. The clock is passed by
  // reference and not copied.
  return std::make_shared<SupportRepository>(*ref.watch(apiClientProvider), *ref.read(deviceClockProvider));
}

const platform::Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider{
    buildSupportRepository, {.name = QStringLiteral("supportRepositoryProvider")}};

}  // namespace corvel
