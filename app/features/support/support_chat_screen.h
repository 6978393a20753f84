#pragma once
// The staff member's chat with the Corvel support team at "/me/support": the current session's
// messages (or a past session's, picked above), older pages, the composer, and a new session once
// the team closed the last one. It keeps itself current: a silent reload every 60 s, one on each
// event of its own support socket, and a reconnect plus a silent reload when the app comes back
// to the front. The socket, the timer and the event subscription live and end with the screen.

#include "app/features/support/support_chat_controller.h"
#include "app/features/support/support_inbox.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class QBoxLayout;

namespace corvel {

class AppResumedSource;
class PlainLabel;
class SupportChatHeader;
class SupportClosedSessionBar;
class SupportComposer;
class SupportConversationPanel;
class SupportMessageList;
class SupportPastSessionBar;
class SupportResolvedBanner;
class SupportSessionBar;
class SupportSocket;
enum class SupportEvent;

inline constexpr std::chrono::milliseconds supportReloadPeriod{60000};

// "/me" for a staff member with a store, else "/no-store".
QString supportBackTarget(const std::optional<QString>& storeId);

class SupportChatScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int maxColumnWidth = 880;

  explicit SupportChatScreen(QWidget* parent);
  ~SupportChatScreen() override;

  SupportChatController* controller() const { return controller_; }
  SupportSocket* socket() const { return socket_.get(); }
  SupportMessageList* messageList() const { return list_; }
  SupportSessionBar* sessionBar() const { return sessionBar_; }
  SupportComposer* composer() const { return composer_; }

  // The composer's text sent; a failure other than NO_IDENTITY opens the failure dialog with a
  // retry.
  [[nodiscard]] QCoro::Task<> sendSupportMessage();
  void onSupportEvent(SupportEvent event);
  // The app came back to the front: the socket reconnects at once, then a silent reload.
  void onSupportLifecycleChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void goBack();
  void refreshInbox();
  void spawnSilentReload();
  void retranslate();

  SupportChatController* controller_;
  std::unique_ptr<SupportSocket> socket_;
  QWidget* column_;
  QBoxLayout* columnLayout_;
  SupportChatHeader* header_;
  PlainLabel* subtitle_;
  SupportSessionBar* sessionBar_;
  SupportConversationPanel* conversation_;
  QWidget* bannerRow_;
  SupportResolvedBanner* banner_;
  SupportMessageList* list_;
  SupportClosedSessionBar* closedBar_;
  SupportPastSessionBar* pastBar_;
  SupportComposer* composer_;
  AppResumedSource* resumed_;
  const platform::Clock* clock_;
  platform::TimerHandle reloadTimer_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
