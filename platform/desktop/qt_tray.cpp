/*
 * Wraps a system tray icon that is created on first use and forwards its signals as those of Tray.
 * The setters reach it through icon(), so they may come in any order, also after destroy, but only
 * setIcon makes it visible.
 */
#include "platform/desktop/qt_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <stdexcept>

namespace corvel::platform {

QtTray::QtTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) throw std::runtime_error("no system tray on this desktop");
}

QtTray::~QtTray() { destroy(); }

QSystemTrayIcon& QtTray::icon() {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      // Other reasons, such as a double click or the context menu, are dropped.
      if (reason == QSystemTrayIcon::Trigger) Q_EMIT clicked();
    });
    connect(icon_.get(), &QSystemTrayIcon::messageClicked, this, &Tray::messageClicked);
  }
  return *icon_;
}

void QtTray::setIcon(const QString& iconPath) {
  icon().setIcon(QIcon(iconPath));
  icon_->show();
}

void QtTray::setToolTip(const QString& text) { icon().setToolTip(text); }

void QtTray::setContextMenu(const QList<TrayMenuItem>& items) {
  auto menu = std::make_unique<QMenu>();
  for (const TrayMenuItem& item : items) {
    if (item.type == TrayMenuItem::Type::separator) {
      menu->addSeparator();
      continue;
    }
    const QString key = item.key;
    connect(menu->addAction(item.label), &QAction::triggered, this, [this, key] { Q_EMIT menuItemClicked(key); });
  }
  // The icon gets the new menu before the assignment below deletes the old one.
  icon().setContextMenu(menu.get());
  menu_ = std::move(menu);
}

void QtTray::showMessage(const QString& title, const QString& body) {
  icon().showMessage(title, body, QSystemTrayIcon::Information);
}

// Detaches the menu and deletes the icon before the menu it showed; a second call finds both gone
// and does nothing.
void QtTray::destroy() {
  if (icon_) {
    icon_->hide();
    icon_->setContextMenu(nullptr);
  }
  icon_.reset();
  menu_.reset();
}

}  // namespace corvel::platform
