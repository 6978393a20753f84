#pragma once
// Push messages: the push service's start against the push-messaging platform, the device's
// registration with the service, and handlePushMessage, which turns one message into a notice
// refresh or a desktop notification with the route that a tap opens. The desktop build has no push
// back-end: init stops right after its check, and the desk socket delivers messages of the same
// form to handlePushMessage. The device registration is the desk machine's. Virtual where tests
// put a recording stand-in in.

#include "app/services/notification_opening.h"
#include "app/services/notification_taps.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class BellPlayer;
class DeskConnection;
class LocalNotificationService;

using PushData = QMap<QString, QString>;

// One message as the desk socket builds it: the keys of `data` used here are "type", "ref_id",
// "order_id", "support_scope" and "store_id".
struct PushMessage {
  QString title;
  QString body;
  PushData data;

  friend bool operator==(const PushMessage&, const PushMessage&) = default;
};

// The app's seam over the push-messaging platform. The desktop build has no implementation:
// messagingClientProvider holds none.
class MessagingClient {
 public:
  virtual ~MessagingClient() = default;
  enum class Permission { notDetermined, denied, authorized };
  // One message: its data and, when it has one, its notification's title and body.
  struct Message {
    PushData data;
    std::optional<QString> title;
    std::optional<QString> body;
  };
  using MessageHandler = std::function<void(const Message&)>;
  using TokenHandler = std::function<void(const QString&)>;

  [[nodiscard]] virtual QCoro::Task<Permission> permissionStatus() = 0;
  [[nodiscard]] virtual QCoro::Task<Permission> requestPermission() = 0;
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> token() = 0;
  virtual void onTokenChanged(TokenHandler handler) = 0;
  // Messages received while the app is in the foreground.
  virtual void onForegroundMessage(MessageHandler handler) = 0;
  // Messages whose notification the user opened.
  virtual void onMessageOpened(MessageHandler handler) = 0;
  // The message that launched the app, if any.
  [[nodiscard]] virtual QCoro::Task<std::optional<Message>> launchMessage() = 0;
};

extern const platform::Provider<std::shared_ptr<MessagingClient>> messagingClientProvider;

// min(5 × 2^min(n, 6), 300) seconds: 5, 10, 20, 40, 80, 160, 300, 300 … seconds.
std::chrono::milliseconds pushBackoff(int n);
// The route a tap on a message of `type` opens; none for a type without one (a support reply
// outside the worker's scope included).
std::optional<QString> routeForPushType(const QString& type, const std::optional<QString>& supportScope);
// A shift reminder with a store id: the route with "cho_lam" set to it, so that the tap switches
// to that workplace first. Every other route as it is.
QString withWorkplaceParam(const QString& type, const QString& route, const PushData& data);
// The empty type, "NEW_ORDER" and "OVERDUE_ORDER".
bool isOrderPushType(const QString& type);

// What the push service works with; each part is read when it is used.
struct PushServiceParts {
  // Whether a push back-end is configured (false in the desktop build).
  std::function<QCoro::Task<bool>()> backendAvailable;
  std::function<std::shared_ptr<DeskConnection>()> deskConnection;
  std::function<std::shared_ptr<LocalNotificationService>()> notifications;
  std::function<std::shared_ptr<BellPlayer>()> bell;
  // Refreshes the system notices; runs on by itself.
  std::function<void()> refreshSystemStatus;
  std::function<void()> invalidateAttendanceStatus;
};

class PushService : public NotificationTaps {
 public:
  // Without parts (a test's stand-in) nothing is reached: no desk, no notifications.
  PushService() = default;
  explicit PushService(PushServiceParts parts) : parts_(std::move(parts)) {}
  virtual ~PushService() = default;

  // Once: stops after the back-end check when no push back-end is configured.
  [[nodiscard]] virtual QCoro::Task<> init();
  // The session's hooks around a sign-in and a sign-out: the desk machine's registration and
  // deregistration; each completes when that completes.
  [[nodiscard]] QCoro::Task<> registerDevice();
  [[nodiscard]] QCoro::Task<> unregisterDevice();

  // Whether a push or desk channel delivers the order messages by itself: the push channel with a
  // registered token, or the desk socket while it is connected. While it does, the store socket's
  // new-order events raise no notification and order messages here do.
  virtual bool isPushChannelActive() const;

  // One message, from the push channel (body and title none when it has no notification) or from
  // the desk socket: a notice refresh, a notification with its route, a staff call, an order.
  [[nodiscard]] QCoro::Task<> handlePushMessage(PushData data, std::optional<QString> body,
                                                std::optional<QString> title);
  // "SYSTEM_NOTICE": the system notices refresh, not awaited.
  void refreshNoticesOnSystemPush(const PushData& data);
  // A message the user opened: the data behind its route is refreshed first, then the route opens
  // through the tap callbacks (each may be unset); a staff call opens the tables and an order
  // message the order.
  void openFromNotification(const PushData& data, const InvalidateNamedProvider& invalidate);

  bool started() const { return started_; }
  void dispose() { disposed_ = true; }

 private:
  PushServiceParts parts_;
  bool started_ = false;
  bool ready_ = false;
  bool permitted_ = false;
  std::optional<QString> currentToken_;
  std::optional<QString> registeredToken_;
  bool disposed_ = false;
};

extern const platform::Provider<std::shared_ptr<PushService>> pushServiceProvider;

}  // namespace corvel
