#pragma once
// What the support chat does: the full load of the viewed session's newest messages and the
// session list, older pages, the silent reloads that merge the newest page in, marking the
// conversation read, switching sessions, starting a new one and sending. One per open chat; it
// goes with the screen, and nothing it started acts after that.
//
// Every load carries the generation it started in: picking a session or a newer full load starts
// a new one, and a result of an older generation is dropped, so another session's messages never
// land in the list shown.
//
// The send key follows the text: a text that differs from the one last sent with the current key
// gets a fresh key, so an edited message is never taken for a repeat of an attempt that reached
// the server; the same text (a retry) keeps the key.

#include "app/core/net/idempotency_key.h"
#include "app/features/support/support_chat_state.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class SupportRepository;

// The longest message, in code points.
inline constexpr int supportMessageMaxLength = 4000;

struct SupportSendResult {
  bool sent = false;
  // A failure other than NO_IDENTITY (which the state's error holds); null otherwise.
  std::exception_ptr failure;
};

class SupportChatController final : public QObject {
  Q_OBJECT
 public:
  // refreshInbox reloads the inbox, keeping the one shown until the new one lands.
  SupportChatController(std::shared_ptr<SupportRepository> repository, std::function<void()> refreshInbox,
                        QObject* parent = nullptr);

  const SupportChatState& state() const { return state_; }
  // The key the next send goes with, unless its text differs from the last one sent with it.
  QString sendKey() const { return key_.key(); }

  // The viewed session's newest page and the sessions, both at once; then marks it read.
  [[nodiscard]] QCoro::Task<> loadSupportMessages();
  // The page before the oldest message shown; nothing without messages or while one loads.
  [[nodiscard]] QCoro::Task<> loadOlderSupportMessages();
  // The newest page merged in; nothing while a full load, an older page or a send runs.
  [[nodiscard]] QCoro::Task<> silentReloadSupport();
  void applyFreshSupportPage(const QList<SupportMessage>& page);
  [[nodiscard]] QCoro::Task<> reloadSupportSessions();
  [[nodiscard]] QCoro::Task<> markSupportRead();
  // None: the current session.
  void selectSupportSession(std::optional<QString> sessionId);
  void startNewSupportSession();
  // Sends the trimmed text; nothing for an empty text, one over the limit, or while a send runs.
  [[nodiscard]] QCoro::Task<SupportSendResult> sendSupportMessage(QString text);

 Q_SIGNALS:
  // The state changed.
  void changed();

 private:
  void spawnMarkRead();
  void spawnReloadSessions();

  std::shared_ptr<SupportRepository> repository_;
  std::function<void()> refreshInbox_;
  SupportChatState state_;
  IdempotencyKey key_;
  // The key and the text last sent with it.
  std::optional<std::pair<QString, QString>> keyText_;
  // Goes up on each session pick and each full load.
  quint64 loadGeneration_ = 0;
  // Goes up on each session pick.
  quint64 selection_ = 0;
};

// Makes the controller of one open chat on the session's repository, its inbox reloads going to
// the container it was read from.
using SupportChatControllerFactory = std::function<SupportChatController*(QObject* parent)>;
extern const platform::Provider<SupportChatControllerFactory> supportChatControllerFactoryProvider;

}  // namespace corvel
