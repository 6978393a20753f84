#pragma once
// The tray icon over QSystemTrayIcon; the icon is made at the first setIcon. Qt reports a left click
// as activated(Trigger) when the button is released; that is when clicked() is emitted.

#include "platform/desktop/tray.h"

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace corvel::platform {

class QtTray final : public Tray {
  Q_OBJECT
 public:
  // Throws std::runtime_error when the desktop has no system tray (an offscreen or bare X server).
  QtTray();
  ~QtTray() override;

  void setIcon(const QString& iconPath) override;
  void setToolTip(const QString& text) override;
  void setContextMenu(const QList<TrayMenuItem>& items) override;
  void showMessage(const QString& title, const QString& body) override;
  void destroy() override;

 private:
  QSystemTrayIcon& icon();

  std::unique_ptr<QSystemTrayIcon> icon_;
  std::unique_ptr<QMenu> menu_;  // QSystemTrayIcon does not own its menu
};

}  // namespace corvel::platform
