#include "platform/desktop/tray_desktop_notifier.h"

#include "platform/desktop/tray.h"

namespace corvel::platform {

TrayDesktopNotifier::TrayDesktopNotifier(Tray& tray) : tray_(tray) {
  connect(&tray_, &Tray::messageClicked, this, [this] { Q_EMIT activated(lastPayload_); });
}

// The tray's icon is the program's identity; nothing to register.
QCoro::Task<> TrayDesktopNotifier::initialize(DesktopNotifierSetup) { co_return; }

QCoro::Task<> TrayDesktopNotifier::show(DesktopNotification notification) {
  lastPayload_ = notification.payload;
  tray_.showMessage(notification.title, notification.body);
  co_return;
}

}  // namespace corvel::platform
