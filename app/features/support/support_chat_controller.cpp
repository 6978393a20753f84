/*
 * Keeps the state of one chat and changes it around requests to the repository. Each operation
 * sets its flags, emits changed, awaits, and then checks that the controller still lives before it
 * touches the state again. Full loads, older pages and silent reloads also check the load
 * generation, while a send checks the session pick instead. Messages are held newest first: new
 * ones go to the front, older pages to the end. Marking as read and reloading the sessions are
 * follow-up tasks, whose failures are logged and leave the state as it was.
 */
#include "app/features/support/support_chat_controller.h"

#include "app/core/log/debug_log.h"
#include "app/features/support/support_message_merge.h"
#include "app/features/support/support_providers.h"
#include "app/features/support/support_repository.h"
#include "app/ui/too_long_error.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {
namespace support_chat_detail {

// The result of a request, or its failure.
template <typename T>
struct SupportOutcome {
  // Set when the request succeeded; read it only after failure has been found null.
  std::optional<T> value;
  std::exception_ptr failure;
};

// Awaits the request, however it ends. It runs from the call on, so two can be under way at once.
template <typename T>
QCoro::Task<SupportOutcome<T>> supportOutcomeOf(QCoro::Task<T> request) {
  SupportOutcome<T> outcome;
  try {
    outcome.value = co_await std::move(request);
  } catch (...) {
    // Keeping the exception as a value lets the caller await a second request before it deals with
    // the first one's failure.
    outcome.failure = std::current_exception();
  }
  co_return outcome;
}

}  // namespace support_chat_detail

namespace {

using support_chat_detail::SupportOutcome;
using support_chat_detail::supportOutcomeOf;

const QString supportTag = QStringLiteral("[support] ");

void logSupportFailure(const QString& what, const std::exception_ptr& failure) {
  debugLog("[support] ", what + platform::describeError(failure));
}

// A full page is taken to mean that more may follow. If the history ends exactly at a page's edge,
// one more request comes back empty and ends the paging.
bool supportPageIsFull(const QList<SupportMessage>& page) { return page.size() >= supportMessagePageSize; }

}  // namespace

SupportChatController::SupportChatController(std::shared_ptr<SupportRepository> repository,
                                             std::function<void()> refreshInbox, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), refreshInbox_(std::move(refreshInbox)) {}

QCoro::Task<> SupportChatController::loadSupportMessages() {
  // The guard tells after an await whether the controller still exists. The local copy of the
  // repository pointer keeps the repository alive for the request even if the controller goes
  // first.
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  const quint64 generation = ++loadGeneration_;
  // An empty session id asks for the current session; an id is sent only when a session was
  // picked.
  const QString session = state_.viewedSessionId.value_or(QString());
  state_.loading = true;
  state_.loadingOlder = false;  // an older page under way belongs to the list being replaced
  state_.error = nullptr;
  Q_EMIT changed();

  // Both requests are on their way before either is awaited.
  QCoro::Task<SupportOutcome<QList<SupportMessage>>> pageDone =
      supportOutcomeOf(repository->fetchMessages(session, QString()));
  QCoro::Task<SupportOutcome<QList<SupportSession>>> sessionsDone = supportOutcomeOf(repository->fetchSessions());
  const SupportOutcome<QList<SupportMessage>> page = co_await std::move(pageDone);
  const SupportOutcome<QList<SupportSession>> sessions = co_await std::move(sessionsDone);
  // Nothing is reset on this way out: with a newer generation the flags already belong to the load
  // that replaced this one.
  if (!self || generation != loadGeneration_) co_return;

  // The page's failure wins when both requests failed. The messages and sessions held so far stay
  // in the state beside the error.
  if (const std::exception_ptr failure = page.failure ? page.failure : sessions.failure) {
    logSupportFailure(QStringLiteral("tải tin nhắn lỗi: "), failure);
    state_.error = failure;
    state_.loading = false;
    Q_EMIT changed();
    co_return;
  }
  const QList<SupportMessage>& messages = *page.value;
  // After a new conversation was started, the newest page can still be that of the closed session
  // until a message opens the next one. Showing it would bring the old messages back, so the list
  // stays empty and offers no older page.
  const bool pendingEmpty = state_.newSessionPending && state_.closedSessionId && !messages.isEmpty() &&
                            messages.first().sessionId == *state_.closedSessionId;
  state_.messages = pendingEmpty ? QList<SupportMessage>() : messages;
  state_.sessions = *sessions.value;
  state_.hasOlder = !pendingEmpty && supportPageIsFull(messages);
  state_.loading = false;
  Q_EMIT changed();
  spawnMarkRead();
}

QCoro::Task<> SupportChatController::loadOlderSupportMessages() {
  if (state_.messages.isEmpty() || state_.loadingOlder) co_return;
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  const quint64 generation = loadGeneration_;
  const QString session = state_.viewedSessionId.value_or(QString());
  // The last message is the oldest one held, so its id is the cursor for the page before it.
  const QString before = state_.messages.last().id;
  state_.loadingOlder = true;
  Q_EMIT changed();
  const SupportOutcome<QList<SupportMessage>> older =
      co_await supportOutcomeOf(repository->fetchMessages(session, before));
  // The flag can stay as it is here, because both a full load and a session pick clear
  // loadingOlder when they raise the generation.
  if (!self || generation != loadGeneration_) co_return;
  if (older.failure) {
    // The list and hasOlder stay unchanged, so the same page can be asked for again.
    logSupportFailure(QStringLiteral("tải thêm hỏng: "), older.failure);
  } else {
    const QList<SupportMessage>& page = *older.value;
    for (const SupportMessage& message : page) {
      // Pages can overlap with what is held; a message already in the list is skipped by its id,
      // so none shows twice.
      const bool shown = std::any_of(state_.messages.cbegin(), state_.messages.cend(),
                                     [&message](const SupportMessage& held) { return held.id == message.id; });
      if (!shown) state_.messages.append(message);
    }
    // Judged by the page as received, not by how many messages were new: a full page of duplicates
    // still counts as full.
    state_.hasOlder = supportPageIsFull(page);
  }
  state_.loadingOlder = false;
  Q_EMIT changed();
}

QCoro::Task<> SupportChatController::silentReloadSupport() {
  // These flags are checked only at the start. A send that begins while this request is under way
  // does not stop its result from being merged.
  if (state_.loading || state_.loadingOlder || state_.sending) co_return;
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  const quint64 generation = loadGeneration_;
  const QString session = state_.viewedSessionId.value_or(QString());
  const SupportOutcome<QList<SupportMessage>> fresh =
      co_await supportOutcomeOf(repository->fetchMessages(session, QString()));
  if (!self || generation != loadGeneration_) co_return;
  if (fresh.failure) {
    logSupportFailure(QStringLiteral("nạp im lặng hỏng: "), fresh.failure);
    // A failed silent reload leaves no error in the state, so the chat on show is not disturbed.
    co_return;
  }
  applyFreshSupportPage(*fresh.value);
}

void SupportChatController::applyFreshSupportPage(const QList<SupportMessage>& page) {
  const QString pageSession = page.isEmpty() ? QString() : page.first().sessionId;
  // The closed session is still the newest: the new conversation stays empty.
  if (state_.newSessionPending && state_.closedSessionId && pageSession == *state_.closedSessionId) return;
  // The merge takes the fresh page and the held list and reports with reset whether the list was
  // started over.
  SupportMerge merged = mergeSupportMessages(page, state_.messages);
  // Without a change in the ids there is no signal, no redraw and no new read mark, which matters
  // because the periodic reload comes through here.
  if (sameMessageIds(merged.messages, state_.messages)) return;
  state_.messages = std::move(merged.messages);
  // After a reset the older pages are gone from the list, so hasOlder is judged from this page
  // alone. The wait for a new conversation ends too, and the session list is loaded again.
  if (merged.reset) {
    state_.hasOlder = supportPageIsFull(page);
    state_.newSessionPending = false;
    state_.closedSessionId.reset();
  }
  Q_EMIT changed();
  if (merged.reset) spawnReloadSessions();
  spawnMarkRead();
}

QCoro::Task<> SupportChatController::reloadSupportSessions() {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  const SupportOutcome<QList<SupportSession>> sessions = co_await supportOutcomeOf(repository->fetchSessions());
  // No generation check here: the session list is the same whichever session is viewed.
  if (!self) co_return;
  if (sessions.failure) {
    logSupportFailure(QStringLiteral("nạp danh sách phiên hỏng: "), sessions.failure);
    co_return;
  }
  state_.sessions = *sessions.value;
  Q_EMIT changed();
}

QCoro::Task<> SupportChatController::markSupportRead() {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  const auto attempted = co_await platform::attempt(repository->markRead());
  const std::exception_ptr failure = attempted.failure();
  if (!self) co_return;
  if (failure) {
    logSupportFailure(QStringLiteral("markRead hỏng: "), failure);
    co_return;
  }
  // The inbox is reloaded only once the server has accepted the mark. The test is needed because
  // calling an empty std::function throws.
  if (refreshInbox_) refreshInbox_();
}

void SupportChatController::selectSupportSession(std::optional<QString> sessionId) {
  if (sessionId == state_.viewedSessionId) return;
  // Raised before the state is cleared, so a result for the session being left can no longer land.
  // The load below raises it once more, which does no harm, as generations are only compared for
  // equality.
  ++loadGeneration_;
  ++selection_;
  state_.viewedSessionId = std::move(sessionId);
  state_.messages.clear();
  state_.hasOlder = false;
  state_.loadingOlder = false;
  state_.newSessionPending = false;
  state_.closedSessionId.reset();
  // Must come last: the load reads viewedSessionId as soon as it is called, and its changed signal
  // also announces the fields cleared above.
  platform::spawn(loadSupportMessages(), supportTag);
}

// Sends nothing to the server. It empties the list and remembers the closed session's id, by which
// later loads recognise that session's page and keep it out until a message is sent or another
// session appears.
void SupportChatController::startNewSupportSession() {
  const std::optional<SupportSession> viewed = viewedSupportSession(state_);
  state_.newSessionPending = true;
  state_.closedSessionId = viewed ? std::optional<QString>(viewed->id) : std::nullopt;
  state_.messages.clear();
  state_.hasOlder = false;
  Q_EMIT changed();
}

QCoro::Task<SupportSendResult> SupportChatController::sendSupportMessage(QString text) {
  text = text.trimmed();
  // The limit applies to the trimmed text and is inclusive: 4000 code points go out, 4001 do not.
  // A refusal returns neither sent nor a failure.
  if (text.isEmpty() || codePointCount(text) > supportMessageMaxLength || state_.sending) co_return {};
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SupportRepository> repository = repository_;
  // The session pick is compared later, not the load generation: a refresh during the send raises
  // the generation, yet the sent message still belongs in the list.
  const quint64 selection = selection_;
  // An edited text is another message: it must not go with the key of an attempt with the old one.
  if (keyText_ && keyText_->first == key_.key() && keyText_->second != text) key_.rotate();
  keyText_ = {key_.key(), text};
  state_.sending = true;
  Q_EMIT changed();

  std::exception_ptr failure;
  SupportMessage message;
  try {
    QCoro::Task<SupportMessage> send =
        key_.runWithKey([repository, text](QString key) { return repository->sendMessage(text, std::move(key)); });
    message = co_await std::move(send);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return {};
  if (failure) {
    logSupportFailure(QStringLiteral("gửi hỏng: "), failure);
    state_.sending = false;
    // A missing identity goes into the state, where it changes the whole view, and is left out of
    // the result so that the caller does not report it a second time.
    const bool noIdentity = isNoIdentityError(failure);
    if (noIdentity) state_.error = failure;
    Q_EMIT changed();
    co_return SupportSendResult{.sent = false, .failure = noIdentity ? nullptr : failure};
  }

  // Worked out before the list is touched, since it compares with the first message held. With
  // messages of session A shown and an answer from session B, the list starts over with the sent
  // message alone. An empty list or an answer without a session id counts as no change.
  const bool sessionChanged = !state_.messages.isEmpty() && !message.sessionId.isEmpty() &&
                              message.sessionId != state_.messages.first().sessionId;
  // A session picked meanwhile shows its own messages: the sent one is not one of them.
  if (selection == selection_) {
    if (sessionChanged) {
      state_.messages = {message};
      state_.hasOlder = false;
    } else {
      // A load that was under way during the send may have brought the message in already.
      const bool shown = !message.id.isEmpty() &&
                         std::any_of(state_.messages.cbegin(), state_.messages.cend(),
                                     [&message](const SupportMessage& held) { return held.id == message.id; });
      if (!shown) state_.messages.prepend(message);
    }
  }
  state_.sending = false;
  state_.newSessionPending = false;
  state_.closedSessionId.reset();
  Q_EMIT changed();
  if (refreshInbox_) refreshInbox_();
  // The server has opened a session that the list may not hold yet, or no sessions were loaded so
  // far.
  if (sessionChanged || state_.sessions.isEmpty()) spawnReloadSessions();
  co_return SupportSendResult{.sent = true, .failure = nullptr};
}

void SupportChatController::spawnMarkRead() { platform::spawn(markSupportRead(), supportTag); }

void SupportChatController::spawnReloadSessions() { platform::spawn(reloadSupportSessions(), supportTag); }

namespace {

SupportChatControllerFactory buildSupportChatControllerFactory(platform::Ref ref) {
  const std::shared_ptr<SupportRepository> repository = ref.watch(supportRepositoryProvider);
  // A weak pointer, because a controller can call back after the container is gone; the refresh is
  // then skipped.
  const QPointer<platform::ProviderContainer> container = &ref.container();
  return [repository, container](QObject* parent) {
    // The parent given by the caller owns the controller and deletes it.
    return new SupportChatController(
        repository,
        [container] {
          if (container) container->refresh(supportInboxProvider);
        },
        parent);
  };
}

}  // namespace

const platform::Provider<SupportChatControllerFactory> supportChatControllerFactoryProvider{
    buildSupportChatControllerFactory, {.name = QStringLiteral("supportChatControllerFactoryProvider")}};

}  // namespace corvel
