#pragma once
// Notifications on the desktop: a title and a body that the system shows outside the window, and a
// tap on one that hands its payload back. Windows shows them through the tray; Linux through the
// freedesktop notification server on the session bus.

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

namespace corvel::platform {

// The program's identity towards the notification system.
struct DesktopNotifierSetup {
  QString appName;         // "Corvel Staff"
  QString appUserModelId;  // Windows' application user model id
  QString activatorGuid;   // Windows' toast activator
  QString openLabel;       // the label of the action that opens the program
};

struct DesktopNotification {
  int id = 0;  // the program's own id: a notification with the same id replaces the one shown
  QString title;
  QString body;
  QString payload;  // handed back by activated
  bool urgent = false;
};

// The notification system refused or could not be reached.
class DesktopNotifierError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DesktopNotifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Connects to the notification system. Throws DesktopNotifierError when it cannot; the notifier
  // then shows nothing.
  [[nodiscard]] virtual QCoro::Task<> initialize(DesktopNotifierSetup setup) = 0;
  // Shows the notification; completes once the system took it. Throws DesktopNotifierError when the
  // system refused it.
  [[nodiscard]] virtual QCoro::Task<> show(DesktopNotification notification) = 0;
  // Whether the user allows this program's notifications; none when the system does not say.
  virtual std::optional<bool> enabled() const = 0;

 Q_SIGNALS:
  // The user tapped a notification that carried this payload.
  void activated(const QString& payload);
};

}  // namespace corvel::platform
