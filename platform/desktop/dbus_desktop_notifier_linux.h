#pragma once
// Desktop notifications through the freedesktop notification server ("org.freedesktop.Notifications"
// on the session bus). The server gives each notification an id of its own: a notification whose
// program id was shown before replaces the server's one, and a tap on it ("default" action) hands
// back its payload. Urgent ones carry the urgency hint "critical"; when the server reads markup in
// bodies, the body's &, < and > are escaped so that it shows as written.

#include "platform/desktop/desktop_notifier.h"

#include <QDBusConnection>
#include <QHash>

namespace corvel::platform {

inline constexpr char notificationsService[] = "org.freedesktop.Notifications";
inline constexpr char notificationsPath[] = "/org/freedesktop/Notifications";
inline constexpr char notificationsInterface[] = "org.freedesktop.Notifications";

class DbusDesktopNotifier final : public DesktopNotifier {
  Q_OBJECT
 public:
  // On the session bus unless another connection is given.
  explicit DbusDesktopNotifier(std::optional<QDBusConnection> connection = std::nullopt);
  ~DbusDesktopNotifier() override;

  [[nodiscard]] QCoro::Task<> initialize(DesktopNotifierSetup setup) override;
  // Shows nothing until initialize succeeded.
  [[nodiscard]] QCoro::Task<> show(DesktopNotification notification) override;
  std::optional<bool> enabled() const override { return std::nullopt; }

  bool isReady() const { return ready_; }

 private Q_SLOTS:
  void onActionInvoked(uint serverId, const QString& actionKey);
  void onNotificationClosed(uint serverId, uint reason);

 private:
  QDBusConnection bus_;
  DesktopNotifierSetup setup_;
  bool ready_ = false;
  bool bodyMarkup_ = false;
  QHash<int, uint> serverIds_;     // the program's id -> the server's
  QHash<uint, QString> payloads_;  // the server's id -> the payload
};

// The body as a server that reads markup shows it as written.
QString escapeNotificationMarkup(const QString& body);

}  // namespace corvel::platform
