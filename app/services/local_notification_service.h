#pragma once
// The desktop notifications of the app: new orders, staff calls and what push and desk messages ask
// for, shown through the platform's notifier, and a tap on one routed to its screen. Set up once per
// run, by the first caller. Nothing here shows an error: a failure leaves a diagnostic line. Its
// operations are virtual so that tests can put a recording stand-in in.

#include "app/services/notification_taps.h"
#include "platform/async/shared_task.h"
#include "platform/desktop/desktop_notifier.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QString>
#include <memory>
#include <optional>

namespace corvel {

inline constexpr char notificationAppName[] = "Corvel Staff";
// The program's toast activator on Windows: the same in every build.
inline constexpr char toastActivatorGuid[] = "47a30f87-5455-4ae1-9505-ea50926d409c";

// The id of the notification for a key (an order id, a tag, a route): a stable hash of the key,
// the same in every run, reduced to a non-negative 31-bit number.
int notificationIdFor(const QString& key);

class LocalNotificationService : public NotificationTaps {
 public:
  // `notifier` must outlive the service; `openLabel` names the action that opens the app.
  LocalNotificationService(platform::DesktopNotifier& notifier, QString openLabel);
  virtual ~LocalNotificationService();
  LocalNotificationService(const LocalNotificationService&) = delete;
  LocalNotificationService& operator=(const LocalNotificationService&) = delete;

  // Sets the notifier up, once per run: a failure of the notifier's set-up is logged and swallowed,
  // anything else reaches the first caller, and in every case it is not tried again. Callers that
  // come while the set-up runs wait for it.
  [[nodiscard]] virtual QCoro::Task<> ensureInitialized();
  bool initialized() const { return initialized_; }

  // An urgent notification of an order; a tap opens the order.
  [[nodiscard]] virtual QCoro::Task<> showOrderNotification(QString body, QString orderId, QString title);
  // A notification whose tap opens `route`; its id comes from `tag`, or from the route without one.
  [[nodiscard]] virtual QCoro::Task<> showNotification(QString body, QString route, QString title,
                                                       std::optional<QString> tag = std::nullopt);
  // Whether the user allows the app's notifications; none when the system does not say.
  [[nodiscard]] virtual QCoro::Task<std::optional<bool>> notificationsEnabled();

  // A tap on a notification carrying `payload`: brings the window to the front, then opens a route
  // ("/…") or an order (any other text); an empty payload opens nothing.
  void onNotificationTap(const QString& payload);

 private:
  [[nodiscard]] QCoro::Task<> show(platform::DesktopNotification notification, const char* failure);

  platform::DesktopNotifier& notifier_;
  QString openLabel_;
  bool initialized_ = false;
  platform::SharedTask<> initialization_;
  QMetaObject::Connection taps_;
};

extern const platform::Provider<std::shared_ptr<LocalNotificationService>> localNotificationServiceProvider;

}  // namespace corvel
